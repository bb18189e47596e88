/*
 * Renders each output sheet, and the standalone images split into pages of 48, as a PNG grid of
 * frames with captions in one folder, then deletes any PNG there that this run did not write.
 * contactSheet lays out six columns under a title strip, and the picture height grows with the row
 * count. writeContactSheets gathers the sheets, writes them in order and stops at the first write
 * that fails. It records each written name in a set, and only the cleanup pass reads that set.
 */
#include "assets/bundle/Bundle.h"

#include "assets/bundle/Canvas.h"
#include "assets/writers/ByteWriter.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace assets {

namespace {

    constexpr int kColumns = 6;
    constexpr double kCellWidth = 130, kCellHeight = 108, kPictureWidth = 120, kPictureHeight = 80,
                     kTitle = 28;

    // Every frame of the sheet in a grid, shrunk to fit its cell, its name
    // beneath it, on a grey that shows light and dark art alike.
    std::vector<std::uint8_t> contactSheet(const Output::Sheet& sheet)
    {
        const int count = static_cast<int>(sheet.pictures.size());
        // Rounds up and never gives fewer than one row, so an empty sheet still gets a title and
        // one blank row: 13 frames give (13 + 5) / 6 = 3 rows, and 0 frames give 1.
        const int rows = std::max(1, (count + kColumns - 1) / kColumns);
        const double width = kColumns * kCellWidth, height = kTitle + rows * kCellHeight;
        Canvas canvas(static_cast<int>(width), static_cast<int>(height), 1);
        cairo_t* cr = canvas.cr();
        cairo_set_source_rgb(cr, 0.32, 0.34, 0.38);
        cairo_paint(cr);
        caption(cr, sheet.stem + ".plist", width / 2, kTitle / 2, width - 20, 16, { 1, 1, 1, 1 });
        for (int i = 0; i < count; ++i) {
            const Picture& picture = sheet.pictures[static_cast<std::size_t>(i)];
            const double x = (i % kColumns) * kCellWidth, y = kTitle + (i / kColumns) * kCellHeight;
            // The scale is capped at 1, so small frames are never enlarged. A 240×40 frame gets
            // min(1, 120/240, 80/40) = 0.5 and is drawn 120×20, centred in its cell.
            const double fit
                = std::min({ 1.0, kPictureWidth / picture.width, kPictureHeight / picture.height });
            cairo_save(cr);
            cairo_translate(cr, x + (kCellWidth - picture.width * fit) / 2,
                y + 4 + (kPictureHeight - picture.height * fit) / 2);
            cairo_scale(cr, fit, fit);
            cairo_rectangle(cr, 0, 0, picture.width, picture.height);
            // The clip keeps a frame's drawing inside its own box, so art that reaches past its
            // size cannot spill into the neighbouring cells.
            cairo_clip(cr);
            picture.draw(cr, picture.width, picture.height);
            cairo_restore(cr);
            caption(cr, picture.name, x + kCellWidth / 2, y + kPictureHeight + 14, kCellWidth - 6, 10,
                { 1, 1, 0.85, 1 });
        }
        return canvas.png();
    }

} // namespace

void writeContactSheets(Output& out, const std::string& folder)
{
    std::error_code error;
    // Takes the error_code overload, so a folder that cannot be made raises no exception; the
    // failure then shows up as writeBytes failing below.
    std::filesystem::create_directories(folder, error);
    std::vector<Output::Sheet> sheets = out.sheets();
    // The standalone pictures, on sheets of their own, a page at a time.
    constexpr std::size_t kPage = 48;
    const std::vector<Picture>& images = out.images();
    for (std::size_t first = 0; first < images.size(); first += kPage) {
        // The end is clamped to the list's size. With 100 images the pages cover 0–47, 48–95 and
        // 96–99 and are named images-1, images-2 and images-3.
        const auto end = images.begin() + static_cast<std::ptrdiff_t>(std::min(images.size(), first + kPage));
        sheets.push_back({ "images-" + std::to_string(first / kPage + 1),
            std::vector<Picture>(images.begin() + static_cast<std::ptrdiff_t>(first), end) });
    }
    std::set<std::string> written;
    for (const Output::Sheet& sheet : sheets) {
        const std::string path = folder + "/" + sheet.stem + ".png";
        // Returns at the first failed write, so the stale-file cleanup below does not run and
        // older PNGs stay in the folder.
        if (!writeBytes(path, contactSheet(sheet))) {
            out.fail("cannot write the contact sheet \"" + path + "\"");
            return;
        }
        written.insert(sheet.stem + ".png");
    }
    // A sheet of an earlier run that this one no longer makes would show art
    // the bundle has stopped shipping.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && !written.count(name)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

} // namespace assets
