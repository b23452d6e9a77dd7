/*
 * Post and the destructor change the shared state under the mutex and wake the loop, which in turn
 * wakes WaitIdle after each job.
 */
#include "recovery/LatestJobWorker.h"

TLatestJobWorker::TLatestJobWorker() : thread_([this] { Loop(); }) {}

TLatestJobWorker::~TLatestJobWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_ = nullptr;
  }
  changed_.notify_all();
  thread_.join();
}

void TLatestJobWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(job);
  }
  changed_.notify_all();
}

void TLatestJobWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_ && !running_; });
}

void TLatestJobWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || waiting_; });
    if (stopping_) return;
    std::function<void()> job = std::move(waiting_);
    // A moved-from std::function need not be empty; without this the loop could run again for a
    // job already taken.
    waiting_ = nullptr;
    running_ = true;
    // Post can replace the waiting job while this one runs; running_ keeps WaitIdle waiting.
    lock.unlock();
    job();
    // The job's captures (a snapshot of the frames) are let go of before the next one starts.
    job = nullptr;
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}
