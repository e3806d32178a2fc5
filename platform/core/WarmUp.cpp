#include "platform/core/WarmUp.h"

#include <chrono>
#include <deque>
#include <exception>
#include <utility>

#include "platform/core/Log.h"

namespace hop::WarmUp {
namespace {

struct Job {
  std::string name;
  Step step;
};

std::deque<Job> gJobs;
bool gHeld = false;

// One step of the first job; the job goes once it is done or has failed.
void StepFirst() {
  // The step may add jobs: the one running is taken out of the queue first.
  Job job = std::move(gJobs.front());
  gJobs.pop_front();
  bool done = true;
  try {
    done = job.step();
  } catch (const std::exception& e) {
    Log::Error("warm-up of " + job.name + " failed: " + e.what());
  }
  if (!done) gJobs.push_front(std::move(job));
}

}  // namespace

void Add(std::string name, Step step) {
  if (step) gJobs.push_back({std::move(name), std::move(step)});
}

void Run(double budgetMs) {
  if (gHeld) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double, std::milli>(budgetMs));
  do {
    if (gJobs.empty()) return;
    StepFirst();
  } while (Clock::now() < until);
}

void RunAll() {
  while (!gJobs.empty()) StepFirst();
}

void SetHeld(bool held) { gHeld = held; }
bool held() { return gHeld; }
bool Pending() { return !gJobs.empty(); }

void Clear() {
  gJobs.clear();
  gHeld = false;
}

}  // namespace hop::WarmUp
