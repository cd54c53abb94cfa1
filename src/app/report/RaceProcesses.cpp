/*
 * Runs each job in a forked child and brings its result back through a file in a temporary folder.
 * RunInProcesses fills the free slots with forks, waits for one child to end, and gives that job's
 * file to its take in the parent. The map of running pids ties an ended child to its job's index,
 * which also names the file. The folder is removed only after the loop, once the results have been
 * read.
 */
#include "app/report/RaceProcesses.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace Report {

namespace {

// Writes the job's result to `file`; the child's exit status says whether it worked.
[[noreturn]] void RunChild(RaceJob& job, const std::filesystem::path& file) {
  // Exit status 0 makes the parent read the file; 3 (write failed) and 2 (run threw) become
  // failures there.
  int status = 0;
  try {
    std::string bytes = job.run();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing before the test lets a write that fails only on the final flush show in the stream's
    // state.
    out.close();
    if (!out) {
      std::fprintf(stderr, "capeline report: %s: cannot write %s\n", job.label.c_str(), file.c_str());
      status = 3;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "capeline report: %s: %s\n", job.label.c_str(), e.what());
    status = 2;
  }
  // _Exit need not flush stdio, so the message goes out here.
  std::fflush(stderr);
  std::_Exit(status);  // the parent's buffers and exit handlers are not the child's to run
}

std::string Why(int status) {
  if (WIFSIGNALED(status)) return fmt::format("the race process ended with signal {}", WTERMSIG(status));
  return fmt::format("the race process exited with status {}", WEXITSTATUS(status));
}

}  // namespace

// A processes value below 1 counts as 1, so the loop still makes progress.
std::vector<std::string> RunInProcesses(std::vector<RaceJob>& jobs, int processes,
                                        const std::function<void(int, int, const std::string&)>& progress) {
  std::vector<std::string> failures;
  std::string pattern = (std::filesystem::temp_directory_path() / "capeline-report-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    failures.push_back("cannot make a temporary folder for the race results");
    return failures;
  }
  std::filesystem::path folder = pattern;
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0;
  int done = 0, total = static_cast<int>(jobs.size());
  auto fileOf = [&](std::size_t i) { return folder / fmt::format("job-{}", i); };
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < std::max(processes, 1)) {
      // Text still buffered at the fork would be copied into the child and could be printed twice.
      std::fflush(stdout);
      std::fflush(stderr);
      pid_t pid = fork();
      if (pid == 0) RunChild(jobs[next], fileOf(next));
      if (pid < 0) {
        failures.push_back(jobs[next].label + ": cannot start a race process: " + std::strerror(errno));
        ++next;
        ++done;
        continue;
      }
      running[pid] = next++;
    }
    if (running.empty()) continue;
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      // An interrupted wait has reaped no child, so the loop simply waits again.
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(pid);
    // waitpid(-1) reaps whichever child of this process ends, so a pid not started here is passed
    // over.
    if (it == running.end()) continue;
    std::size_t i = it->second;
    running.erase(it);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      std::ifstream in(fileOf(i), std::ios::binary);
      std::string why = jobs[i].take(std::string(std::istreambuf_iterator<char>(in), {}));
      if (!why.empty()) failures.push_back(jobs[i].label + ": " + why);
    } else {
      failures.push_back(jobs[i].label + ": " + Why(status));
    }
    progress(++done, total, jobs[i].label);
  }
  // Non-empty only when waitpid failed and broke the loop.
  for (const auto& [pid, i] : running) failures.push_back(jobs[i].label + ": lost track of its race process");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return failures;
}

}  // namespace Report
