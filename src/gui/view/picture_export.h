#pragma once

#include "core/drawing/page_geometry.h"
#include "core/model/expected.h"
#include "core/model/view_settings.h"

#include <QString>

class QWidget;

namespace korimo {

class CKorimoDoc;

enum class PictureFormat { Bmp, Png, Pdf };

// The format a file name asks for by its suffix; anything else is a bitmap.
PictureFormat PictureFormatOf(const QString &path);

// Writes the page to path. The bitmap and the PNG are the whole page as the screen
// shows it at the settings' zoom, from the page's top-left corner whatever the scroll
// position, of the scrollable size; the PDF is the page as printed on its paper.
// Several sheets make one picture of them all, or with eachSheet one file per sheet
// named path-1.png, path-2.png ... (the PDF always has one page per sheet).
// Done when the file was written completely, otherwise why not.
Outcome SavePicture(const QString &path, PictureFormat format, const CKorimoDoc &doc,
                    const ViewSettings &settings, PaperSize paper, int resolutionX, int resolutionY,
                    bool eachSheet = false);

// The file of sheet number (from 1) of a picture saved one file per sheet.
QString SheetPicturePath(const QString &path, int number);

// "保存为图片": asks for the file, writes it and says "生成图片完成", or shows why the
// picture could not be written. Cancelling the file dialog does nothing.
void SaveAsPictureCommand(QWidget *parent, const CKorimoDoc &doc, const ViewSettings &settings,
                          PaperSize paper, int resolutionX, int resolutionY);

} // namespace korimo
