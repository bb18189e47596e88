// The account panels' interface files and their pictures: the registration
// form, its alert and the user-info panel, each for the phone (480 x 320
// points) and the tablet ("_ipad", 1024 x 768 points, where the same art
// measures twice the points). A panel's board sits in its content view, which the
// panel slides in over a dimming background; the texts are the views' own
// (they are localised), so the layouts only mark where they stand.
#include "assets/bundle/Bundle.h"
#include "assets/bundle/Canvas.h"
#include "assets/bundle/Layouts.h"
#include "assets/bundle/Sheets.h"
#include "assets/bundle/Shapes.h"

#include <vector>

namespace assets {

namespace account {
namespace {

    constexpr const char* kAccountClick = "onMenuItemClicked";
    const Colour kAccountBoard = rgb(236, 244, 252);
    const Colour kFieldFace = rgb(255, 255, 255);

    // Button tags the views bind.
    enum Tag { kSubmitTag = 1, kCancelTag = 2, kOkTag = 3, kEmailFieldTag = 10 };

    struct Screen {
        double width, height, factor;
    };
    constexpr Screen kPhone { 480, 320, 1 };
    constexpr Screen kTablet { 1024, 768, 2 };

    LayoutNode placed(LayoutNode node, double x, double y)
    {
        node.set("position", layoutPoint(x, y));
        return node;
    }

    LayoutNode member(LayoutNode node, const std::string& name)
    {
        node.set("memberVarAssignmentType", 1);
        node.set("memberVarAssignmentName", name);
        return node;
    }

    // The screen's place of a point of the board: the tablet's art is the
    // phone's at twice its size.
    LayoutNode onBoard(LayoutNode node, const Screen& screen, double x, double y)
    {
        return placed(std::move(node), x * screen.factor, y * screen.factor);
    }

    LayoutNode spot(const Screen& screen, const std::string& name, double x, double y)
    {
        return member(onBoard(LayoutNode("CCNode"), screen, x, y), name);
    }

    LayoutNode picture(const Screen& screen, const std::string& file, double x, double y)
    {
        LayoutNode node("CCSprite");
        node.set("spriteFile", file);
        return onBoard(node, screen, x, y);
    }

    // A button of "<stem>_1.png" and "<stem>_2.png" (pressed) calling the
    // layout's root with its tag.
    LayoutNode item(const Screen& screen, const std::string& stem, int tag, const std::string& name, double x, double y)
    {
        LayoutNode node("CCMenuItemImage");
        node.set("spriteFileNormal", stem + "_1.png");
        node.set("spriteFileSelected", stem + "_2.png");
        node.set("spriteFileDisabled", stem + "_1.png");
        node.set("target", 1);
        node.set("selector", kAccountClick);
        node.set("tag", tag);
        return member(onBoard(node, screen, x, y), name);
    }

    // The buttons' menu: the panels take their touches over the GL view, so
    // the menu stays out of the engine's touch dispatch.
    LayoutNode menu(double width, double height)
    {
        LayoutNode node("CCMenu");
        node.set("contentSize", layoutSize(width, height));
        node.set("touchEnabled", false);
        return node;
    }

    // The view: the screen-sized root, the clear background under the
    // content view, which holds the board (its size) centred on its anchor.
    LayoutNode view(const std::string& customClass, const Screen& screen)
    {
        LayoutNode root("CCLayer");
        root.set("contentSize", layoutSize(screen.width, screen.height));
        root.set("customClass", customClass);
        LayoutNode background("CCLayerColor");
        background.set("contentSize", layoutSize(screen.width, screen.height));
        background.set("color", layoutColor(0, 0, 0));
        background.set("opacity", 0);
        root.add(member(background, "background"));
        return root;
    }

    LayoutNode content(double width, double height, const Screen& screen)
    {
        LayoutNode node("CCNode");
        node.set("contentSize", layoutSize(width * screen.factor, height * screen.factor));
        node.set("anchorPoint", layoutPoint(0.5, 0.5));
        return member(placed(node, screen.width / 2, screen.height / 2), "contentView");
    }

    // The form's columns: the captions centred in the left one, the fields
    // (kFieldWidth wide) after it, their check icons at the right edge.
    constexpr double kFieldWidth = 240;
    constexpr double kCaptionX = 80;
    constexpr double kFieldX = 285;
    constexpr double kIconX = 420;

    Layout registerForm(const Screen& screen)
    {
        const double w = 440, h = 280;
        LayoutNode root = view("TMUCRegisterView", screen);
        LayoutNode box = content(w, h, screen);
        box.add(picture(screen, "tmuc_board.png", w / 2, h / 2));
        box.add(spot(screen, "lblTitle", w / 2, h - 26));
        const char* rows[3][4] = {
            { "lblEmail", "tfEmail", "imgEmail", "lblEmailAlert" },
            { "lblPassword", "tfPassword", "imgPassword", "lblPasswordAlert" },
            { "lblRepassword", "tfRepeatPassword", "imgRepeatPassword", "lblRepasswordAlert" },
        };
        LayoutNode buttons = menu(w, h);
        for (int row = 0; row < 3; ++row) {
            const double y = h - 74 - 56 * row;
            box.add(spot(screen, rows[row][0], kCaptionX, y));
            buttons.add(item(screen, "tmuc_field", kEmailFieldTag + row, rows[row][1], kFieldX, y));
            box.add(member(picture(screen, "ui_zhuce_ok.png", kIconX, y), rows[row][2]));
            box.add(spot(screen, rows[row][3], kFieldX, y - 22));
        }
        buttons.add(item(screen, "tmuc_submit", kSubmitTag, "btnSubmit", w / 2 - 70, 30));
        buttons.add(item(screen, "tmuc_cancel", kCancelTag, "btnCancel", w / 2 + 70, 30));
        box.add(buttons);
        root.add(box);
        return Layout(root);
    }

    Layout userInfo(const Screen& screen)
    {
        const double w = 320, h = 200;
        LayoutNode root = view("TMUCUserInfoView", screen);
        LayoutNode box = content(w, h, screen);
        box.add(picture(screen, "tmuc_info_board.png", w / 2, h / 2));
        box.add(spot(screen, "lblTitle", w / 2, h - 26));
        box.add(spot(screen, "lblEmail", 80, 130));
        box.add(spot(screen, "lblEmailField", 210, 130));
        box.add(spot(screen, "lblId", 80, 95));
        box.add(spot(screen, "lblIdField", 210, 95));
        LayoutNode buttons = menu(w, h);
        buttons.add(item(screen, "tmuc_submit", kOkTag, "btnOk", w / 2, 32));
        box.add(buttons);
        root.add(box);
        return Layout(root);
    }

    // The form's alert: a small board over the form, its text and OK.
    Layout alert(const Screen& screen)
    {
        const double w = 280, h = 140;
        LayoutNode root("CCLayer");
        root.set("contentSize", layoutSize(screen.width, screen.height));
        root.set("customClass", "TMUCAlertView");
        LayoutNode box = content(w, h, screen);
        box.add(picture(screen, "tmuc_alert_board.png", w / 2, h / 2));
        box.add(spot(screen, "lblAlertText", w / 2, 90));
        LayoutNode buttons = menu(w, h);
        buttons.add(item(screen, "tmuc_submit", kOkTag, "btnOk", w / 2, 30));
        box.add(buttons);
        root.add(box);
        return Layout(root);
    }

    Picture board(const std::string& name, double width, double height)
    {
        return { name, width, height, [](cairo_t* cr, double w, double h) {
                    panel(cr, 2, 2, w - 4, h - 4, kAccountBoard);
                } };
    }

    Picture field(const std::string& name, bool pressed)
    {
        return { name, kFieldWidth, 30, [pressed](cairo_t* cr, double w, double h) {
                    roundedRect(cr, 1, 1, w - 2, h - 2, 6);
                    setColour(cr, pressed ? rgb(225, 235, 250) : kFieldFace);
                    cairo_fill_preserve(cr);
                    setColour(cr, rgb(120, 140, 170));
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                } };
    }

    Picture pushButton(const std::string& name, const Colour& colour, bool pressed)
    {
        return { name, 110, 36, [colour, pressed](cairo_t* cr, double w, double h) {
                    button(cr, 2, 2, w - 4, h - 4, colour, pressed);
                } };
    }

    Picture mark(const std::string& name, Icon which, const Colour& colour)
    {
        return { name, 20, 20, [which, colour](cairo_t* cr, double w, double h) {
                    icon(cr, which, w / 2, h / 2, w, colour);
                } };
    }

    std::vector<Picture> pictures()
    {
        return {
            board("tmuc_board.png", 440, 280),
            board("tmuc_info_board.png", 320, 200),
            board("tmuc_alert_board.png", 280, 140),
            field("tmuc_field_1.png", false),
            field("tmuc_field_2.png", true),
            pushButton("tmuc_submit_1.png", palette::leaf, false),
            pushButton("tmuc_submit_2.png", palette::leaf, true),
            pushButton("tmuc_cancel_1.png", palette::coral, false),
            pushButton("tmuc_cancel_2.png", palette::coral, true),
            mark("ui_zhuce_ok.png", Icon::Check, palette::leaf),
            mark("ui_zhuce_no.png", Icon::Close, palette::coral),
        };
    }

} // namespace
} // namespace account

const std::vector<LayoutFile>& accountLayouts()
{
    static const std::vector<LayoutFile> files = {
        { "TMUC_Register.ccb", account::registerForm(account::kPhone) },
        { "TMUC_Register_ipad.ccb", account::registerForm(account::kTablet) },
        { "TMUCUserInfoView.ccb", account::userInfo(account::kPhone) },
        { "TMUCUserInfoView_ipad.ccb", account::userInfo(account::kTablet) },
        { "TMUCAlertView.ccb", account::alert(account::kPhone) },
        { "TMUCAlertView_ipad.ccb", account::alert(account::kTablet) },
    };
    return files;
}

void writeAccountArt(Output& out) { writeLayoutsAndPictures(out, accountLayouts(), account::pictures()); }

} // namespace assets
