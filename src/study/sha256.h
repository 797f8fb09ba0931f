// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 (FIPS 180-4), for the digest of a table that a summary records.
#pragma once

#include <string>
#include <string_view>

namespace lumaq {

// The digest of the bytes as 64 lowercase hexadecimal digits, as sha256sum prints it.
std::string Sha256Hex(std::string_view bytes);

}  // namespace lumaq
