#pragma once
// The progress line of the batch programs on a terminal: how far the work is, its rate and,
// where the amount of work is known, the time left.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace batch {

/// A line on standard error, rewritten in place as work goes on: "\rPREFIX N of TOTAL, R
/// UNIT/s, T left" (without a known total "\rPREFIX N, R UNIT/s"), the rest of the row erased.
/// It is shown only when asked and the work is longer than `threshold` steps, at most about
/// 200 times; clear() takes it away before another message or at the end.
class ProgressLine {
  public:
    ProgressLine(std::FILE* err, std::string prefix, std::string unit, bool shown,
                 std::optional<std::size_t> total, std::size_t threshold);
    /// `done` steps are done.
    void update(std::size_t done);
    /// Erases the line if it is shown.
    void clear();

  private:
    // Without a known total, the line is shown every so many steps.
    static constexpr std::size_t kUnknownTotalStep = 1000;

    std::FILE* err_;
    std::string prefix_;
    std::string unit_;
    bool shown_at_all_;
    std::optional<std::size_t> total_;
    std::size_t threshold_;
    std::size_t step_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
};

}  // namespace batch
