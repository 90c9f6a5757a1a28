/*
 * Draws a project's chart into picture or page files without a window. RunRender turns the
 * arguments into a RenderRequest, opens the project, optionally analyses it, and gathers document,
 * view settings and paper into a PageSource, which render() sends down one of three ways: a PDF or
 * SVG page, one raster picture, or a raster file for each sheet. All of them write through
 * drawInto, which commits a file only after its drawing succeeded. Helpers report trouble as an
 * optional text, where no value means success; RunRender prints it and picks the exit code.
 */
#include "cli/argument_number.h"
#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/document_until_exit.h"
#include "cli/project_password.h"
#include "cli/render_output.h"

#include "core/analysis/network_analysis.h"
#include "core/drawing/bmp_writer.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/picture_limit.h"
#include "core/drawing/zoom_step.h"
#include "core/model/korimo_doc.h"
#include "core/model/view_settings.h"
#include "core/progress/project_bundle.h"
#include "core/storage/file_messages.h"
#include "core/storage/library_location.h"
#include "core/storage/project_io.h"
#include "gui/canvas/page_renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

namespace {

constexpr int kMaxDpi = 1200;

// The defaults here hold for value options not given; file, output and format start empty, and
// parse() refuses the request while any of them still is.
struct RenderRequest
{
    std::string file;
    std::string output;
    std::string library;
    std::optional<std::string> password;
    DisplayMode chart = DisplayMode::DoubleCode;
    std::string format;
    int zoom = 1;
    int dpi = 96;
    std::int16_t paperCode = kPaperA4;
    bool portrait = false;
    bool analyse = false; // draw fresh results instead of the stored ones
    // The display options of "显示设置"; floats are drawn only when analysed here.
    bool floats = false;
    bool wavyFreeFloat = false;
    bool ganttFloat = false;
    bool curveEarliest = false;
    PageMode pages = PageMode::Single;
    int pagesWide = 1;
    bool eachSheet = false; // bmp/png: one file per sheet, OUT-1.png, OUT-2.png ...
};

std::optional<int> parseInt(std::string_view text, int low, int high)
{
    const std::optional<int> value = ParseArgumentNumber<int>(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

std::optional<DisplayMode> parseChart(std::string_view text)
{
    if (text == "double")
        return DisplayMode::DoubleCode;
    if (text == "single")
        return DisplayMode::SingleCode;
    if (text == "gantt")
        return DisplayMode::Gantt;
    return std::nullopt;
}

std::optional<std::int16_t> parsePaper(std::string_view text)
{
    if (text == "A3")
        return kPaperA3;
    if (text == "A4")
        return kPaperA4;
    if (text == "A5")
        return kPaperA5;
    if (text == "B5")
        return kPaperB5;
    return std::nullopt;
}

// The reason of a refused command line, or nothing when request is complete.
std::optional<std::string> parse(CliArgs args, RenderRequest &request)
{
    const CommandLine line(args,
                           {{"o"},
                            {"library"},
                            {"format"},
                            {"chart"},
                            {"zoom"},
                            {"dpi"},
                            {"paper"},
                            {"portrait", false},
                            {"analyse", false},
                            {"floats", false},
                            {"wavy-free-float", false},
                            {"gantt-float", false},
                            {"curve-earliest", false},
                            {"pages"},
                            {"pages-wide"},
                            {"each-sheet", false},
                            {"password"}},
                           1);
    if (!line.accepted())
        return line.refusal();
    const std::vector<std::string> files = line.positional();
    request.portrait = line.isSet("portrait");
    request.analyse = line.isSet("analyse");
    request.floats = line.isSet("floats");
    request.wavyFreeFloat = line.isSet("wavy-free-float");
    request.ganttFloat = line.isSet("gantt-float");
    request.curveEarliest = line.isSet("curve-earliest");
    request.eachSheet = line.isSet("each-sheet");
    request.file = files.empty() ? std::string() : files.front();
    request.output = line.value("o").value_or("");
    request.library = line.value("library").value_or("");
    request.password = line.value("password");
    // Only the four names accepted here may come through: writeRaster takes whatever is not png as
    // bmp, so a new raster format needs a branch of its own there.
    if (const auto format = line.value("format")) {
        if (*format != "bmp" && *format != "png" && *format != "pdf" && *format != "svg")
            return "unknown format '" + *format + "'";
        request.format = *format;
    }
    if (const auto chartText = line.value("chart")) {
        const auto chart = parseChart(*chartText);
        if (!chart)
            return "unknown chart '" + *chartText + "'";
        request.chart = *chart;
    }
    if (const auto zoomText = line.value("zoom")) {
        // RunRender later narrows the zoom to 16 bits, so the upper limit checked here has to fit
        // in them; the same goes for pages-wide.
        const auto zoom = parseInt(*zoomText, kMinZoom, kMaxZoom);
        if (!zoom)
            return "zoom must be 1 to " + std::to_string(kMaxZoom);
        request.zoom = *zoom;
    }
    if (const auto dpiText = line.value("dpi")) {
        const auto dpi = parseInt(*dpiText, 1, kMaxDpi);
        if (!dpi)
            return "dpi must be 1 to " + std::to_string(kMaxDpi);
        request.dpi = *dpi;
    }
    if (const auto paperText = line.value("paper")) {
        const auto paper = parsePaper(*paperText);
        if (!paper)
            return "unknown paper '" + *paperText + "'";
        request.paperCode = *paper;
    }
    if (const auto pages = line.value("pages")) {
        if (*pages != "auto" && *pages != "single")
            return "pages must be auto or single";
        request.pages = *pages == "auto" ? PageMode::Multi : PageMode::Single;
    }
    if (const auto wideText = line.value("pages-wide")) {
        const auto wide = parseInt(*wideText, kMinSheetsWide, kMaxSheetsWide);
        if (!wide)
            return "pages-wide must be " + std::to_string(kMinSheetsWide) + " to " +
                   std::to_string(kMaxSheetsWide);
        request.pagesWide = *wide;
    }
    if (request.file.empty() || request.output.empty() || request.format.empty())
        return "FILE, --format and -o are required";
    return std::nullopt;
}

// The picture's bytes in the raster format asked for, onto device.
bool writeRaster(const QImage &rendered, const RenderRequest &request, QIODevice &device)
{
    // Three bytes a pixel, whatever format the renderer used. QImage pads each row to a multiple
    // of four bytes, so a picture 5 pixels wide has 15 bytes of colour in a row of 16; that is why
    // the raster gets bytesPerLine and not width times three.
    const QImage image = rendered.convertToFormat(QImage::Format_RGB888);
    if (request.format == "png")
        return image.save(&device, "PNG");
    const RgbRaster raster{image.width(), image.height(),
                           static_cast<std::size_t>(image.bytesPerLine()), image.constBits()};
    const std::vector<std::uint8_t> bytes = EncodeBmp(raster, request.dpi, request.dpi);
    // No bytes from the encoder or a short write both count as failure, since device.write may
    // take fewer bytes than it was offered.
    return !bytes.empty() &&
           device.write(reinterpret_cast<const char *>(bytes.data()),
                        static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// Draws into a new file at path, which appears only when the drawing is complete;
// the reason when it cannot be made.
std::optional<std::string>
drawInto(const std::string &path,
         const std::function<std::optional<std::string>(QIODevice &)> &draw)
{
    // Creating, drawing and committing each can fail, and the first failure is the one returned.
    // commit() is reached only when draw gave no reason, so a half-made drawing is never
    // committed.
    Expected<std::unique_ptr<CRenderOutput>> output = CRenderOutput::create(path);
    if (!output)
        return output.problem().message();
    std::optional<std::string> failed;
    // Only running out of memory is turned into a reason; other exceptions pass on to the caller.
    try {
        failed = draw((*output)->device());
    } catch (const std::bad_alloc &) {
        failed = "内存不足, 无法完成绘图";
    }
    if (!failed) {
        if (Outcome committed = (*output)->commit(); !committed)
            failed = committed.problem().message();
    }
    return failed;
}

// A picture of size made by render, refused before anything is allocated when it
// is too large, written whole to path or not at all.
std::optional<std::string> writePicture(const std::string &path, PixelSize size,
                                        const RenderRequest &request,
                                        const std::function<QImage()> &render)
{
    // Refusing here, before drawInto, also means that no output file is begun for a picture that
    // is too large.
    if (const std::optional<std::string> tooLarge = PictureSizeProblem(size))
        return tooLarge;
    return drawInto(path, [&](QIODevice &device) -> std::optional<std::string> {
        const QImage image = render();
        // The size has passed the limit above, so a null image is reported as lack of memory.
        if (image.isNull())
            return PictureMemoryProblem(size);
        if (!writeRaster(image, request, device))
            return FileMessages::cannotWrite(path, device.errorString().toStdString());
        return std::nullopt;
    });
}

// OUT.png -> OUT-3.png for the third sheet.
std::string sheetFileName(const std::string &output, int number)
{
    const std::size_t dot = output.find_last_of('.');
    const std::size_t slash = output.find_last_of('/');
    // A dot counts only in the last part of the path: for "out.d/page" the dot is at 3 and the
    // slash at 5, so the third sheet becomes "out.d/page-3" and not "out-3.d/page".
    const bool hasSuffix = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasSuffix ? output.substr(0, dot) : output;
    const std::string suffix = hasSuffix ? output.substr(dot) : std::string();
    return stem + "-" + std::to_string(number) + suffix;
}

// Writes the sheets one after another and stops at the first failure. Each sheet is committed on
// its own, so those already written stay in place.
std::optional<std::string> writeEachSheet(const PageSource &source, const RenderRequest &request)
{
    const SheetPlan plan = PlanFor(source, PageOutput::Screen);
    // One size serves all sheets, as it depends on paper, zoom and dpi and not on the index.
    const PixelSize size =
        ScrollSize(source.paper, std::max(1, request.zoom), request.dpi, request.dpi);
    for (int index = 0; index < plan.Count(); ++index) {
        // The index counts from 0 and the file names from 1, so a plan of three sheets gives
        // OUT-1, OUT-2 and OUT-3. The lambda may capture by reference because writePicture calls
        // it before returning.
        if (std::optional<std::string> failed =
                writePicture(sheetFileName(request.output, index + 1), size, request, [&] {
                    return RenderSheetImage(source, plan, index, request.dpi, request.dpi);
                }))
            return failed;
    }
    return std::nullopt;
}

// Draws the page (or each sheet) as asked; the reason when it cannot be written.
std::optional<std::string> render(const PageSource &source, const RenderRequest &request)
{
    if (request.format == "pdf" || request.format == "svg") {
        // These formats are tested first, so --each-sheet has no effect on them, and no pixel size
        // is checked here.
        return drawInto(request.output, [&](QIODevice &device) -> std::optional<std::string> {
            const Outcome drawn = request.format == "pdf" ? RenderPagePdf(source, device)
                                                          : RenderPageSvg(source, device);
            if (!drawn)
                return drawn.problem().message();
            return std::nullopt;
        });
    }
    if (request.eachSheet)
        return writeEachSheet(source, request);
    // The size of the whole picture, all sheets of the plan together, is computed ahead of the
    // rendering so that writePicture can refuse it; it uses the same dpi that RenderPageImage
    // gets.
    const PixelSize size =
        TilingFor(source, request.dpi, request.dpi).Total(PlanFor(source, PageOutput::Screen));
    return writePicture(request.output, size, request,
                        [&] { return RenderPageImage(source, request.dpi, request.dpi); });
}

} // namespace

// Ends with 2 for a refused command line and 1 for whatever fails later. No save is called here,
// so the results of --analyse live only for this drawing.
int RunRender(CliArgs args)
{
    RenderRequest request;
    if (const auto refused = parse(args, request)) {
        std::cerr << "korimo-cli render: " << *refused << "\n";
        PrintUsage(std::cerr, "render");
        return 2;
    }
    CKorimoDoc &doc = DocumentUntilExit();
    const std::filesystem::path library = request.library.empty()
                                              ? LibraryLocation::libraryPath()
                                              : std::filesystem::path(request.library);
    if (const Outcome read = ProjectIo::open(doc, request.file, library); !read) {
        std::cerr << "korimo-cli render: " << read.problem().message() << '\n';
        return 1;
    }
    if (!PasswordAccepted(doc, request.password, request.file, "render"))
        return 1;
    // The front lines of the sidecar's visible checks are drawn with the network.
    if (const std::string notice = ProjectBundle::loadProgress(doc, request.file); !notice.empty())
        std::cerr << notice << '\n';

    if (request.analyse) {
        // The three outcomes tested below end the command before any output file is begun, whereas
        // a notice about the progress above does not stop the drawing.
        const AnalysisOutcome outcome = AnalyseNetwork(doc);
        if (outcome.m_status == AnalysisOutcome::Status::Loop) {
            std::cerr << "korimo-cli render: " << AnalysisText::loopMessage(outcome.m_strLoopWork)
                      << '\n';
            return 1;
        }
        if (outcome.m_status == AnalysisOutcome::Status::NoWorkingDay) {
            std::cerr << "korimo-cli render: " << AnalysisText::kNoWorkingDayMessage << '\n';
            return 1;
        }
        if (outcome.m_status == AnalysisOutcome::Status::OutOfDates) {
            std::cerr << "korimo-cli render: "
                      << AnalysisText::dateRangeMessage(outcome.m_strLoopWork) << '\n';
            return 1;
        }
    }

    // Chart, zoom, floats and paging come from the request, not from the document, so equal
    // arguments ask for the same view of different projects.
    ViewSettings settings;
    settings.m_nDisplayMode = static_cast<std::int32_t>(request.chart);
    settings.m_nZoom = static_cast<std::int16_t>(request.zoom);
    settings.m_bShowFloats = request.floats;
    settings.m_bWavyFreeFloat = request.wavyFreeFloat;
    settings.m_bShowGanttFloat = request.ganttFloat;
    settings.m_bCurveByEarliest = request.curveEarliest;
    settings.m_nPageMode = static_cast<std::int32_t>(request.pages);
    settings.m_nSheetsWide = static_cast<std::int16_t>(request.pagesWide);
    const PaperSize paper = PaperFromCode(
        request.paperCode, request.portrait ? kOrientationPortrait : kOrientationLandscape);
    const PageSource source{doc, settings, paper};

    // Fonts need a gui application; no display is used ("offscreen" when none is set).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // locals declared before it and outlive it. name is an array since Qt expects writable char
    // pointers, not a literal.
    int argc = 1;
    char name[] = "korimo-cli";
    char *argv[] = {name, nullptr};
    // The platform is chosen while this is constructed, so QT_QPA_PLATFORM has to be set
    // beforehand; the object must then stay alive until render() has returned.
    const QGuiApplication app(argc, argv);

    if (const std::optional<std::string> failed = render(source, request)) {
        std::cerr << "korimo-cli render: could not write '" << request.output << "': " << *failed
                  << '\n';
        return 1;
    }
    return 0;
}

} // namespace korimo
