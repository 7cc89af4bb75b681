/*
 * Rewrites one status line in place on a stream. The constructor fixes whether and how often it
 * appears, update() prints it at those steps, and clear() erases it if it stands.
 */
#include "batch/progress.h"

#include <cmath>

namespace batch {
namespace {

std::string time_text(double seconds) {
    // Rounded before the unit is chosen, so 59.6 gives "1 min 0 s", not "60 s"; 3725 gives "1 h 2
    // min".
    const long long s = std::llround(seconds);
    if (s < 60) return std::to_string(s) + " s";
    if (s < 3600) return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
    return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* err, std::string prefix, std::string unit, bool shown,
                           std::optional<std::size_t> total, std::size_t threshold)
    : err_(err),
      prefix_(std::move(prefix)),
      unit_(std::move(unit)),
      shown_at_all_(shown && (!total || *total > threshold)),
      total_(total),
      threshold_(threshold),
      step_(!total             ? kUnknownTotalStep
            : *total / 200 > 0 ? *total / 200
                               : 1),
      start_(std::chrono::steady_clock::now()) {}

// With a total of 1000 the step is 5; the last step is shown even off that grid. `done` must not
// exceed the total, as the difference below is unsigned.
void ProgressLine::update(std::size_t done) {
    if (!shown_at_all_ || (done % step_ != 0 && (!total_ || done != *total_))) return;
    if (!total_ && done <= threshold_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string line = "\r" + prefix_ + std::to_string(done);
    if (total_) line += " of " + std::to_string(*total_);
    if (seconds > 0.0) {
        const double rate = double(done) / seconds;
        line += ", " + std::to_string(std::llround(rate)) + " " + unit_ + "/s";
        // Assumes the average rate so far: 200 of 1000 in 10 s is 20/s, leaving 40 s.
        if (total_) line += ", " + time_text(double(*total_ - done) / rate) + " left";
    }
    line += "\033[K";
    std::fputs(line.c_str(), err_);
    std::fflush(err_);
    shown_ = true;
}

void ProgressLine::clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", err_);
    shown_ = false;
}

}  // namespace batch
