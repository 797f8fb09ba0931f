#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# with_source_date.sh SOURCE_FOLDER COMMAND...: runs COMMAND with SOURCE_DATE_EPOCH set, to the
# date of SOURCE_FOLDER's last commit when it is not set already, so that the manual pages of
# one commit carry the same date whatever day they are made.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$1" log -1 --format=%ct 2>/dev/null)}
shift
if [ -n "$epoch" ]; then
  SOURCE_DATE_EPOCH=$epoch
  export SOURCE_DATE_EPOCH
fi
exec "$@"
