// Any bytes as a project file, then analysed and drawn in every chart, so crafted
// values reach every pass and every drawing.
#include "open_analyse_draw.h"

#include "core/drawing/recording_canvas.h"

#include <cstdint>
#include <string_view>

using namespace korimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OpenAnalyseDraw<CRecordingCanvas>(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
