// A second thread for the draw counts. It is started by the first count large enough to share
// and kept for the life of the program, so that no year pays for starting a thread; between
// tasks it waits briefly awake, then asleep.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace lumaq {

class DrawWorker {
 public:
  using Task = void (*)(void* context);

  // The program's worker, started at the first call; nullptr where the process may run on one
  // processor only, or where the system gives no thread.
  static DrawWorker* Shared();

  // Hands task(context) to the worker. Returns false, starting nothing, while the worker is
  // taken by another caller; otherwise the caller must call Finish before any other use.
  bool TryStart(Task task, void* context);
  // Returns once the task handed over by TryStart has run, and frees the worker.
  void Finish();

  DrawWorker();
  ~DrawWorker();
  DrawWorker(const DrawWorker&) = delete;
  DrawWorker& operator=(const DrawWorker&) = delete;

 private:
  void Serve();

  std::atomic<bool> taken_{false};
  // Tasks handed over and tasks finished, numbered from 1; the task's fields are published by
  // the store to posted_.
  std::atomic<std::uint32_t> posted_{0};
  std::atomic<std::uint32_t> finished_{0};
  std::uint32_t ticket_ = 0;
  Task task_ = nullptr;
  void* context_ = nullptr;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lumaq
