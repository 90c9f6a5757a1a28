#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korimo {

class CKorimoDoc;

// What the command "分析工作" ended with.
struct AnalysisOutcome
{
    enum class Status {
        Analysed,     // every computed field and the total duration are new
        Loop,         // refused: m_strLoopWork leads into a predecessor loop
        NoWorkingDay, // refused: every weekday rests, no span of a working day ends
        OutOfDates,   // refused: m_strLoopWork's times fall outside years 100 to 9999
    };

    Status m_status = Status::Analysed;
    std::size_t m_nLoopWork = 0; // list position of the reporting work (Loop, OutOfDates)
    std::string m_strLoopWork;   // its name
};

// The analysis run: loop check, earliest times, total duration, end nodes, latest
// times and floats, row spans, display positions, start nodes. A completed run marks
// the document's floats known; a refused run changes nothing.
// Never marks the document modified; no work carries a pass mark afterwards.
AnalysisOutcome AnalyseNetwork(CKorimoDoc &doc);

namespace AnalysisText {

// Shown under the application title.
std::string loopMessage(std::string_view workName);

// For a work whose earliest or latest start or finish has no date.
std::string dateRangeMessage(std::string_view workName);

inline constexpr const char *kNoWorkingDayCaption = "提示";
inline constexpr const char *kNoWorkingDayMessage =
    "每周七天都设为休息日,没有工作日,不能分析工作!请在\"休息日设定\"中至少留出一个工作日。";

} // namespace AnalysisText

} // namespace korimo
