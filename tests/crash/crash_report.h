#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace velmora::testing {

// What the program the crash tests kill tells its test, one line each on its standard output:
//   "<kind> <number> <digest> <time>\n"
// kind: "edit" (the ground truth changed: the number counts the changes, the digest is
// box_digest of what it holds now), "drag" (a drag is pressed and moved, not released),
// "progress" (a save went on: the number counts its progress updates), "saved" (a save is
// done), "failed" (the scenario could not go on). Times are the system's monotonic clock in
// nanoseconds, which both processes read alike.
struct CrashReport {
    std::string kind;
    std::uint64_t number = 0;
    std::uint64_t digest = 0;
    std::int64_t time_ns = 0;
};

inline std::int64_t monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline std::string format_report(const CrashReport& report) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %llu %016llx %lld\n", report.kind.c_str(),
                  static_cast<unsigned long long>(report.number),
                  static_cast<unsigned long long>(report.digest),
                  static_cast<long long>(report.time_ns));
    return line;
}

inline std::optional<CrashReport> parse_report(const std::string& line) {
    char kind[32];
    unsigned long long number = 0;
    unsigned long long digest = 0;
    long long time = 0;
    if (std::sscanf(line.c_str(), "%31s %llu %llx %lld", kind, &number, &digest, &time) != 4)
        return std::nullopt;
    return CrashReport{kind, number, digest, time};
}

}  // namespace velmora::testing
