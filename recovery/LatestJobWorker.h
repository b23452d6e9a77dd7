#pragma once
// A thread of its own that runs jobs one at a time. Only the newest job waiting matters: a job
// posted while another is still waiting takes its place, so a burst of posts costs one run, and
// two jobs never run at once.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TLatestJobWorker {
 public:
  TLatestJobWorker();
  // Drops the job waiting, lets the running one finish and ends the thread.
  ~TLatestJobWorker();
  TLatestJobWorker(const TLatestJobWorker&) = delete;
  TLatestJobWorker& operator=(const TLatestJobWorker&) = delete;

  // Queues the job in place of any job still waiting. The job must not throw.
  void Post(std::function<void()> job);
  // Returns once no job is waiting or running.
  void WaitIdle();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> waiting_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
