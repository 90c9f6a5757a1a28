/*
 * Turns the current drawing into picture files, either one picture of the whole layout or one per
 * sheet, and runs the save dialog that starts this. The command asks for a path, derives the
 * format from that path's suffix, and asks about splitting when the plan has several sheets.
 * Saving then sends PDF down its own route, while the other formats are rendered in memory,
 * converted to 24-bit RGB and written. Failures travel back as outcomes carrying a message, and
 * only the command shows them to the user.
 */
#include "gui/view/picture_export.h"

#include "core/drawing/bmp_writer.h"
#include "core/drawing/picture_limit.h"
#include "gui/canvas/page_renderer.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <new>

namespace korimo {

namespace {

// One row serves the dialog's filter list, its default suffix and the recognition of a typed path.
// The suffix must be lower case, because paths are lowered before the comparison. A new row also
// needs a branch in the writing code, where whatever is not PNG or PDF is written as a bitmap.
struct PictureType
{
    PictureFormat format;
    const char *filter;
    const char *suffix;
};

// The bitmap first: it is the picture the program has always written.
constexpr PictureType kPictureTypes[] = {
    {PictureFormat::Bmp, "位图文件 (*.bmp)", "bmp"},
    {PictureFormat::Png, "PNG 图片 (*.png)", "png"},
    {PictureFormat::Pdf, "PDF 文件 (*.pdf)", "pdf"},
};

Problem writeFailed(const QString &path, const QString &reason)
{
    return Problem(QStringLiteral("不能写入图片文件 %1: %2")
                       .arg(QDir::toNativeSeparators(path), reason)
                       .toStdString());
}

Problem writeFailed(const QString &path, const Problem &problem)
{
    return writeFailed(path, QString::fromStdString(problem.message()));
}

} // namespace

// Compares only the part after the last dot, ignoring case: "plan.v2.PNG" gives PNG. A missing or
// unlisted suffix falls back to the bitmap.
PictureFormat PictureFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const PictureType &type : kPictureTypes) {
        if (suffix == QLatin1String(type.suffix))
            return type.format;
    }
    return PictureFormat::Bmp;
}

namespace {

// Receives only bitmap and PNG, since SavePicture returns earlier for PDF.
Outcome writeImage(const QString &path, PictureFormat format, const QImage &rendered,
                   int resolutionX, int resolutionY)
{
    const QImage image = rendered.convertToFormat(QImage::Format_RGB888);
    // Null covers both a picture that could not be rendered and a conversion that ran out of
    // memory.
    if (image.isNull())
        return writeFailed(path, QStringLiteral("图片太大,内存不足"));
    if (format == PictureFormat::Png) {
        QImageWriter writer(path, "png");
        if (!writer.write(image))
            return writeFailed(path, writer.errorString());
        return Outcome::done();
    }
    // The raster points into the image's own pixels, so the image must outlive the write. Lines
    // are padded to four bytes, hence the explicit stride: 5 pixels take 15 bytes but occupy 16.
    const RgbRaster raster{image.width(), image.height(),
                           static_cast<std::size_t>(image.bytesPerLine()), image.constBits()};
    // Running out of memory becomes the same message as a null image, so callers have only
    // outcomes to handle.
    try {
        if (Outcome written = WriteBmpFile(QFile::encodeName(path).toStdString(), raster,
                                           resolutionX, resolutionY);
            !written)
            return writeFailed(path, written.problem());
    } catch (const std::bad_alloc &) {
        return writeFailed(path, QStringLiteral("图片太大,内存不足"));
    }
    return Outcome::done();
}

} // namespace

// Puts the number before the suffix: "net.v2.png" with 3 drops the last four characters and gives
// "net.v2-3.png"; "net" gives "net-3".
QString SheetPicturePath(const QString &path, int number)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return suffix.isEmpty() ? QStringLiteral("%1-%2").arg(stem).arg(number)
                            : QStringLiteral("%1-%2.%3").arg(stem).arg(number).arg(suffix);
}

Outcome SavePicture(const QString &path, PictureFormat format, const CKorimoDoc &doc,
                    const ViewSettings &settings, PaperSize paper, int resolutionX, int resolutionY,
                    bool eachSheet)
{
    const PageSource source{doc, settings, paper};
    if (format == PictureFormat::Pdf) {
        if (Outcome written = RenderPagePdf(source, path); !written)
            return writeFailed(path, written.problem());
        return Outcome::done();
    }
    // Uses the whole zoom step from the settings, not the view's fractional zoom: a window fitted
    // at 1.4 is exported at 1.
    const PixelSize size = ScrollSize(paper, settings.m_nZoom, resolutionX, resolutionY);
    if (size.m_nWidth <= 0 || size.m_nHeight <= 0)
        return Problem("纸张大小未知,不能生成图片!");
    // Refused before anything is allocated: the picture is made whole in memory.
    const PixelSize whole = eachSheet ? size
                                      : TilingFor(source, resolutionX, resolutionY)
                                            .Total(PlanFor(source, PageOutput::Screen));
    if (const std::optional<std::string> tooLarge = PictureSizeProblem(whole))
        return Problem(*tooLarge);
    if (eachSheet) {
        const SheetPlan plan = PlanFor(source, PageOutput::Screen);
        // Only one sheet's image is held at a time, which is why the size check above measures a
        // single sheet here. The first failure ends the loop, and files already written stay.
        for (int index = 0; index < plan.Count(); ++index) {
            const QImage image = RenderSheetImage(source, plan, index, resolutionX, resolutionY);
            if (Outcome written = writeImage(SheetPicturePath(path, index + 1), format, image,
                                             resolutionX, resolutionY);
                !written)
                return written;
        }
        return Outcome::done();
    }
    return writeImage(path, format, RenderPageImage(source, resolutionX, resolutionY), resolutionX,
                      resolutionY);
}

void SaveAsPictureCommand(QWidget *parent, const CKorimoDoc &doc, const ViewSettings &settings,
                          PaperSize paper, int resolutionX, int resolutionY)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const PictureType &type : kPictureTypes)
        filters << QString::fromUtf8(type.filter);
    dialog.setNameFilters(filters);
    // Matches the first filter, which is preselected; the signal below comes only when the user
    // picks another.
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.selectFile(QStringLiteral("Velmora网络图"));
    // A name typed without a suffix gets the one of the chosen file type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) {
                         for (const PictureType &type : kPictureTypes) {
                             if (filter == QString::fromUtf8(type.filter))
                                 dialog.setDefaultSuffix(QLatin1String(type.suffix));
                         }
                     });
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // The name decides, not the chosen filter: typing "plan.pdf" under the bitmap filter gives a
    // PDF.
    const PictureFormat format = PictureFormatOf(path);
    // Several sheets: one picture of them all, or one file per sheet if the user wants.
    bool eachSheet = false;
    const int sheets = PlanFor(PageSource{doc, settings, paper}, PageOutput::Screen).Count();
    // PDF is not asked about, because SavePicture ignores the per-sheet choice for it.
    if (sheets > 1 && format != PictureFormat::Pdf) {
        eachSheet =
            korimo::ShowMessage(
                parent, {korimo::NoticeCaption(),
                         QStringLiteral("网络图共 %1 张,是否每张保存为一个文件?").arg(sheets),
                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No}) ==
            QMessageBox::Yes;
    }
    // A large zoom makes pictures of a gigabyte that take seconds to draw and write.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Outcome saved =
        SavePicture(path, format, doc, settings, paper, resolutionX, resolutionY, eachSheet);
    // Restored before any message box opens, so the user does not answer it under a wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
        korimo::ShowMessage(parent, {korimo::NoticeCaption(),
                                     QString::fromStdString(saved.problem().message()),
                                     QMessageBox::Warning, QMessageBox::Ok});
        return;
    }
    korimo::ShowNotice(parent, QStringLiteral("生成图片完成"));
}

} // namespace korimo
