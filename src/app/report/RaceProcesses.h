// Runs independent jobs in up to `processes` child processes at a time, each job in a process
// of its own: the game keeps its state in process-wide singletons, so races cannot share a
// process at once, but a race in one process never touches another's. A job returns its
// result as bytes; they are handed to the job's `take` in the calling process, in the order
// the jobs finish, which does not change what any job computes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Report {

struct RaceJob {
  std::string label;                 // for the progress line, e.g. "main level 3"
  std::function<std::string()> run;  // in the child; throws or exits to fail
  // In the parent, with what run returned; why those bytes are not a result, or "".
  std::function<std::string(const std::string&)> take;
};

// Runs every job; `progress(done, total, label)` after each. Returns the failures, each
// "label: why" (a job that threw, crashed or returned nothing).
std::vector<std::string> RunInProcesses(std::vector<RaceJob>& jobs, int processes,
                                        const std::function<void(int, int, const std::string&)>& progress);

}  // namespace Report
