#include "journal/journal_summary.h"

#include <ctime>

namespace velmora {

namespace {

std::string local_clock_time(JournalClock::time_point time) {
    const std::time_t when = JournalClock::to_time_t(time);
    std::tm local{};
    char clock[16] = "??:??";
    if (localtime_r(&when, &local) != nullptr) std::strftime(clock, sizeof clock, "%H:%M", &local);
    return clock;
}

}  // namespace

JournalDescription journal_description(const JournalSummary& summary) {
    JournalDescription description;
    description.edits = summary.last_edit_time ? summary.edit_records : 0;
    description.last_time = local_clock_time(summary.last_edit_time.value_or(summary.base_time));
    return description;
}

std::string describe_journal(const JournalSummary& summary) {
    const JournalDescription description = journal_description(summary);
    if (description.edits == 0) return "no edits";
    return std::to_string(description.edits) + (description.edits == 1 ? " edit" : " edits") +
           ", last at " + description.last_time;
}

}  // namespace velmora
