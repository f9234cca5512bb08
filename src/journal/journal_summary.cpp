#include "journal/journal_summary.h"

#include <ctime>

namespace velmora {

std::string describe_journal(const JournalSummary& summary) {
    if (summary.edit_records == 0 || !summary.last_edit_time) return "no edits";
    const std::time_t when = JournalClock::to_time_t(*summary.last_edit_time);
    std::tm local{};
    char clock[16] = "??:??";
    if (localtime_r(&when, &local) != nullptr) std::strftime(clock, sizeof clock, "%H:%M", &local);
    return std::to_string(summary.edit_records) + (summary.edit_records == 1 ? " edit" : " edits") +
           ", last at " + clock;
}

}  // namespace velmora
