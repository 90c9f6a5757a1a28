// Any bytes as a progress sidecar: reading never crashes; whatever reads writes back
// to bytes that read again to the same checks, and evaluates and draws on a small
// project without fault.
#include "core/analysis/network_analysis.h"
#include "core/drawing/progress_front_line.h"
#include "core/drawing/recording_canvas.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_forecast.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace korimo;

namespace {

// Feeds arbitrary bytes to the progress reader and aborts when checks that were read do not
// survive a write and a second read. Checks that pass are forecast and evaluated against one small
// analysed project, and an evaluation must yield a front line of at least two points. The project
// is built on first use and shared by later inputs, so it is handed out const to keep one input
// from affecting the next.
const CKorimoDoc &smallProject()
{
    // The lambda runs once, on the first call; the object is never deleted and so remains usable
    // until the process ends.
    static CKorimoDoc *doc = [] {
        auto *made = new CKorimoDoc;
        made->DeleteContents(OleDate::fromYmd({2025, 3, 3}));
        const char *rows[][3] = {
            {"A", "3", ""}, {"B", "4", ""}, {"C", "2", "A"}, {"D", "3", "A,B"}};
        for (const auto &row : rows) {
            CGongZuo &work = made->m_works.append();
            work.m_strName = row[0];
            work.m_nDuration = std::atoi(row[1]);
            work.m_strPredecessors = row[2];
        }
        AnalyseNetwork(*made);
        return made;
    }();
    return *doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::vector<CProgressCheck> checks;
    if (!ProgressFile::read(bytes, checks))
        return 0;

    const std::string written = ProgressFile::write(checks);
    std::vector<CProgressCheck> again;
    // The checks are compared, not the bytes, so an input may be laid out differently from what
    // write produces.
    if (!ProgressFile::read(written, again) || again != checks)
        std::abort();

    const CKorimoDoc &doc = smallProject();
    for (const CProgressCheck &check : checks) {
        (void)ProgressForecasting::forecast(doc, check);
        if (const auto evaluation = ProgressPoints::evaluate(doc, check)) {
            CRecordingCanvas canvas;
            const std::vector<CPoint> points = FrontLinePoints(doc, *evaluation, 200);
            if (points.size() < 2)
                std::abort();
        }
    }
    return 0;
}
