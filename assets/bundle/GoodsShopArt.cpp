// The goods shop's interface files and their pictures: the purchase
// confirmation, the won-item notice, the offer page, the offer and item
// cells, the prize wheel, the ticket pop-ups and the e-mail entry. They are laid out in the tablet's 1024 x 768 points, and their
// pictures measure the same points on every device, so a view scaled to the
// window keeps its proportions.
#include "assets/bundle/Bundle.h"
#include "assets/bundle/Layouts.h"
#include "assets/bundle/Shapes.h"
#include "assets/bundle/Sheets.h"

#include <cmath>
#include <vector>

namespace assets {

namespace goodsshop {
namespace {

    // Builds the goods shop's layout trees and draws, with cairo, the pictures those layouts name;
    // writeGoodsShopArt writes both. Each layout starts at root(), whose custom class names the
    // view that loads it, and is filled with sprites, empty anchor nodes and menus of image
    // buttons. Nodes are placed with at(), bound to members with named() and stacked with
    // layered(), and every button calls onMenuItemClicked with its tag. Layouts refer to pictures
    // only by file name, so each stem given to item() needs its _1 and _2 pictures, plus _3 when
    // ownDisabled is set. Those come from pictures(), or, for the b2b tab and hub buttons, from
    // the platform images that writeInterface writes.
    constexpr const char* kGoodsShopClick = "onMenuItemClicked";
    // The face of every plain and titled board in this file.
    const Colour kGoodsShopBoard = rgb(250, 236, 200);
    // Title colour of a disabled push button, so it reads as inactive on the darkened face.
    const Colour kGoodsShopGrey = rgb(170, 170, 170);

    // A picture of the same points on the phone and the tablet.
    Picture picture(const std::string& name, double width, double height, Drawing draw)
    {
        // Base and tablet sizes are set to the same points, so a 600 x 320 board is 600 x 320 on
        // both devices.
        Picture made { name, width, height, std::move(draw) };
        made.tabletWidth = width;
        made.tabletHeight = height;
        return made;
    }

    Picture board(const std::string& name, double width, double height)
    {
        // The panel is inset 2 points on each side, so a 600 x 320 board draws a 596 x 316 panel.
        return picture(name, width, height, [](cairo_t* cr, double w, double h) {
            panel(cr, 2, 2, w - 4, h - 4, kGoodsShopBoard);
        });
    }

    // A push button with its title, pressed or not; a disabled one has a
    // light grey title.
    Picture pushButton(const std::string& name, double width, double height, const std::string& title,
        const Colour& colour, bool pressed, bool disabled)
    {
        // The lambda captures by value because it is kept in the Picture and runs after this
        // function returns, when the title and colour references would no longer be valid.
        return picture(name, width, height, [=](cairo_t* cr, double w, double h) {
            // A disabled face is darkened to shade(colour, 0.6). A pressed title drops 2 points to
            // follow the pressed face. The title fits w - 24 by 45% of the height, so a 200 x 70
            // button gives 176 x 31.5.
            button(cr, 2, 2, w - 4, h - 4, disabled ? shade(colour, 0.6) : colour, pressed);
            words(cr, title, w / 2, h / 2 + (pressed ? 2 : 0), w - 24, h * 0.45, disabled ? kGoodsShopGrey : palette::white);
        });
    }

    Picture iconButton(const std::string& name, double side, Icon which, const Colour& colour, bool pressed)
    {
        // The icon takes 55% of the side, so 30.8 points on a 56-point close button.
        return picture(name, side, side, [=](cairo_t* cr, double w, double h) {
            button(cr, 2, 2, w - 4, h - 4, colour, pressed);
            icon(cr, which, w / 2, h / 2 + (pressed ? 2 : 0), w * 0.55, palette::white);
        });
    }

    Picture pictureFrame(const std::string& name, double width, double height)
    {
        return picture(name, width, height, [](cairo_t* cr, double w, double h) {
            // The white fill is preserved so the same rounded path can take a 3-point brown
            // outline.
            roundedRect(cr, 2, 2, w - 4, h - 4, 10);
            setColour(cr, rgb(255, 255, 255));
            cairo_fill_preserve(cr);
            setColour(cr, rgb(120, 100, 70));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
    }

    LayoutNode at(LayoutNode node, double x, double y)
    {
        // Each helper takes the node by value and returns the changed copy, so calls nest as
        // named(at(item(...), x, y), "member").
        node.set("position", layoutPoint(x, y));
        return node;
    }

    LayoutNode named(LayoutNode node, const std::string& member)
    {
        // Binds the node to the member of this name on the layout root's custom class.
        node.set("memberVarAssignmentType", 1);
        node.set("memberVarAssignmentName", member);
        return node;
    }

    LayoutNode root(const std::string& customClass, double width, double height)
    {
        // A CCLayer of the given size, carrying the class that receives the layout's members and
        // clicks.
        LayoutNode node("CCLayer");
        node.set("contentSize", layoutSize(width, height));
        node.set("customClass", customClass);
        // The view takes the touches on its frame.
        node.set("touchEnabled", true);
        return node;
    }

    LayoutNode sprite(const std::string& file)
    {
        LayoutNode node("CCSprite");
        node.set("spriteFile", file);
        return node;
    }

    // An empty node that only marks a point where the view puts its own label, spinner, field or
    // image.
    LayoutNode spot() { return LayoutNode("CCNode"); }

    LayoutNode menu(double width, double height)
    {
        // A menu as large as its parent, so its items' positions read in the parent's own points.
        LayoutNode node("CCMenu");
        node.set("contentSize", layoutSize(width, height));
        return node;
    }

    // A button of the three pictures calling the layout's root with its tag.
    LayoutNode itemOf(const std::string& normal, const std::string& pressed, const std::string& disabled, int tag)
    {
        // The target and selector send each press to onMenuItemClicked on the root's class, and
        // the tag tells which button it was.
        LayoutNode node("CCMenuItemImage");
        node.set("spriteFileNormal", normal);
        node.set("spriteFileSelected", pressed);
        node.set("spriteFileDisabled", disabled);
        node.set("target", 1);
        node.set("selector", kGoodsShopClick);
        node.set("tag", tag);
        return node;
    }

    // A button of "<stem>_1.png", "<stem>_2.png" (pressed) and
    // "<stem>_3.png" (disabled).
    LayoutNode item(const std::string& stem, int tag, bool ownDisabled = false)
    {
        // Without ownDisabled the disabled state reuses the normal picture. For example,
        // item("eb_button_close", kCloseTag) uses eb_button_close_1.png twice. With ownDisabled,
        // productView's close asks for eb_button_close_3.png, which pictures() draws.
        return itemOf(stem + "_1.png", stem + "_2.png", stem + (ownDisabled ? "_3.png" : "_1.png"), tag);
    }

    void buttonPictures(std::vector<Picture>& pictures, const std::string& stem, double width, double height,
        const std::string& title, const Colour& colour, bool ownDisabled = false)
    {
        // Pass ownDisabled here exactly as item() gets it for that stem; otherwise the layout
        // would ask for a _3 picture that is never drawn.
        pictures.push_back(pushButton(stem + "_1.png", width, height, title, colour, false, false));
        pictures.push_back(pushButton(stem + "_2.png", width, height, title, colour, true, false));
        if (ownDisabled) {
            pictures.push_back(pushButton(stem + "_3.png", width, height, title, colour, false, true));
        }
    }

    // Button tags the views bind (their classes name them too).
    enum Tag { kCloseTag = 1, kConfirmTag = 2, kCancelTag = 3 };
    // Values restart in each enum, so kRedeemTag and kCloseTag are both 1; a tag only means
    // something to the view that handles the click. The ticket and e-mail tags begin at 2 because
    // kCloseTag serves their close and cancel buttons.
    enum CellTag { kRedeemTag = 1, kLotteryTag = 2, kInfoTag = 3, kUseTicketTag = 4 };
    enum ShopTag { kOnSaleTabTag = 1, kHistoryTabTag = 2, kLeftTag = 3, kRightTag = 4, kShopCloseTag = 5 };
    enum WheelTag { kRunTag = 1, kShutTag = 2, kHubTag = 3 };
    enum TicketTag { kMailTag = 2, kCopyTag = 3, kWebTag = 4 };
    enum EmailTag { kSendTag = 2, kFirstFieldTag = 3, kSecondFieldTag = 4 };

    // The confirmation and the won-item notice share their form: a board
    // with the message, two buttons and a close button.
    Layout question(const std::string& customClass, const std::string& confirm, const std::string& cancel)
    {
        // Confirm at 170 and cancel at 430 sit 130 points either side of the centre, 300. Close
        // sits at (560, 280), 40 points in from the upper corner.
        const double w = 600, h = 320;
        LayoutNode view = root(customClass, w, h);
        view.add(at(sprite("eb_popup_bg.png"), w / 2, h / 2));
        view.add(named(at(spot(), w / 2, 190), "resultMessage"));
        LayoutNode buttons = menu(w, h);
        buttons.add(named(at(item("eb_button_close", kCloseTag), w - 40, h - 40), "closeButton"));
        buttons.add(named(at(item(confirm, kConfirmTag), 170, 70), "confirmButton"));
        buttons.add(named(at(item(cancel, kCancelTag), 430, 70), "cancelButton"));
        view.add(buttons);
        return Layout(view);
    }

    Layout infoDetail()
    {
        // The close button is not bound to a member, so only its tag identifies it.
        const double w = 800, h = 560;
        LayoutNode view = root("EBInfoDetailView", w, h);
        view.add(at(sprite("eb_detail_bg.png"), w / 2, h / 2));
        view.add(named(at(spot(), w / 2, h - 70), "titleLabel"));
        LayoutNode buttons = menu(w, h);
        buttons.add(at(item("eb_button_close", kCloseTag), w - 40, h - 40));
        view.add(buttons);
        return Layout(view);
    }

    // An offer or an item: picture, lines, the information button and the
    // action buttons.
    Layout cell(const std::string& customClass, bool offer)
    {
        // From the top down: title at 405; the picture, spinner and detail text sharing 285; cost
        // at 170; the remaining count at 140, for offers only; time at 110.
        const double w = 300, h = 440;
        LayoutNode view = root(customClass, w, h);
        view.add(at(sprite("eb_cell_bg.png"), w / 2, h / 2));
        view.add(named(at(spot(), w / 2, 405), "labelTitle"));
        view.add(named(at(sprite("eb_cell_picture.png"), w / 2, 285), "imageViewProduct"));
        view.add(named(at(spot(), w / 2, 285), "activityIndicatorView"));
        view.add(named(at(spot(), w / 2, 285), "detailLabel"));
        view.add(named(at(spot(), w / 2, 170), "labelCost"));
        if (offer) {
            view.add(named(at(spot(), w / 2, 140), "labelRemain"));
        }
        view.add(named(at(spot(), w / 2, 110), "labelTime"));

        // The information button is a nested 56-point layer of class EBEventInfoButton. Its menu
        // holds the button at the centre, (28, 28), and the layer sits at (234, 350) in the cell.
        LayoutNode info("CCLayer");
        info.set("customClass", "EBEventInfoButton");
        info.set("contentSize", layoutSize(56, 56));
        LayoutNode infoMenu = menu(56, 56);
        infoMenu.add(at(item("eb_button_info", kInfoTag), 28, 28));
        info.add(infoMenu);
        view.add(named(at(info, w - 66, 350), "infoButton"));

        LayoutNode buttons = menu(w, h);
        if (offer) {
            // Redeem and lottery share the point (150, 50), and both have their own disabled
            // pictures. Item cells get one ticket button that has no _3 picture.
            buttons.add(named(at(item("eb_button_grab", kRedeemTag, true), w / 2, 50), "buttonRedeem"));
            buttons.add(named(at(item("eb_button_draw", kLotteryTag, true), w / 2, 50), "buttonLottery"));
        } else {
            buttons.add(named(at(item("eb_button_ticket", kUseTicketTag), w / 2, 50), "buttonUseTicket"));
        }
        view.add(buttons);
        return Layout(view);
    }

    LayoutNode layered(LayoutNode node, int zOrder)
    {
        node.set("zOrder", zOrder);
        return node;
    }

    // The shop's body on the interface's whole screen: the board with its
    // header, the tabs and the headline, the strip of cells between the page
    // arrows, the page label under it, and the two backdrops of the history
    // tab, which the view takes out and puts back.
    Layout productView()
    {
        // Laid out on the full 1024 x 768 screen. Depth 2 holds the strip and its labels, 3 the
        // tab and arrow menu, 18 the spinner, 20 the header and 21 the close menu.
        const double w = 1024, h = 768;
        // The header and the close button over the pop-ups (at depth 19).
        constexpr int kHeaderZ = 20, kStripZ = 2, kSpinnerZ = 18;
        // The strip's lower left corner; the view gives it its 667 x 433.
        const double stripX = 178.5, stripY = 121, stripH = 433;
        LayoutNode view = root("EBProductView", w, h);
        // The shop's controller hands it its touches.
        view.set("touchEnabled", false);
        // Everything hangs from one body node, bound as bodyView.
        LayoutNode body("CCNode");
        body.add(at(sprite("eb_shop_bg.png"), w / 2, h / 2));
        // Both history backdrops sit at the same point, y = 338, and take no layered() depth, so
        // the strip and its labels are stacked above them.
        body.add(named(at(sprite("eb_shop_backdrop.png"), w / 2, h - 430), "historyView"));
        body.add(named(at(sprite("eb_shop_empty.png"), w / 2, h - 430), "noHistoryView"));
        body.add(layered(named(at(sprite("eb_shop_header.png"), w / 2, 659), "headerImageView"), kHeaderZ));
        // A strip 667 wide starting at 178.5 is centred on 178.5 + 333.5 = 512, the screen's
        // middle. Its vertical middle, 121 + 216.5 = 337.5, is where the arrows and the spinner
        // sit.
        body.add(layered(named(at(LayoutNode("CCNode"), stripX, stripY), "scrollView"), kStripZ));
        // The tabs and the banner between the header and the cells; the
        // headline and the page label under the strip.
        const double tabsY = 588;
        body.add(layered(named(at(spot(), 440, 92), "messagelabel"), kStripZ));
        body.add(layered(named(at(spot(), 860, 92), "pageLabel"), kStripZ));
        body.add(layered(named(at(sprite("eb_shop_banner.png"), 790, tabsY), "OnSaleMessage"), kStripZ));
        body.add(layered(named(at(spot(), w / 2, 337), "activityView"), kSpinnerZ));
        LayoutNode buttons = menu(w, h);
        // The view fits the tabs' pictures to their size.
        auto tab = [&](const char* picture, int tag, double x, const char* member) {
            buttons.add(named(at(itemOf(picture, picture, picture, tag), x, tabsY), member));
        };
        tab("button_b2b_04.png", kOnSaleTabTag, 170, "buttonOnSale");
        tab("button_b2b_09.png", kHistoryTabTag, 340, "buttonHistory");
        // Arrows at 130 and 894 stand about 49 points outside the strip's edges at 178.5 and
        // 845.5. Their _3 pictures show the end of the pages.
        buttons.add(named(at(item("eb_arrow_left", kLeftTag, true), 130, stripY + stripH / 2), "btnMovetoLeft"));
        buttons.add(named(at(item("eb_arrow_right", kRightTag, true), 894, stripY + stripH / 2), "btnMoveToRight"));
        // Depth 3 puts the tabs and arrows over the strip (2) but under the spinner (18) and
        // header (20).
        body.add(layered(buttons, kStripZ + 1));
        LayoutNode closeMenu = menu(w, h);
        // The close button has its own menu at depth 21 because it sits on the header, at the
        // header's own y of 659, and must stay above it.
        closeMenu.add(named(at(item("eb_button_close", kShopCloseTag, true), 925, 659), "btnClose"));
        body.add(layered(closeMenu, kHeaderZ + 1));
        view.add(named(body, "bodyView"));
        return Layout(view);
    }

    // The music picker's sheet: the prompt, a page of song rows, the empty
    // folder's notice, and along the bottom cancel, the page arrows around
    // the page label, and done.
    constexpr int kMusicRows = 6;
    // Song rows take tags from 10 up, kFirstRowTag + row, giving 10 to 15 for the six rows.
    enum MusicTag { kDoneTag = 1, kCancelMusicTag = 2, kPreviousTag = 3, kNextTag = 4, kFirstRowTag = 10 };

    Layout musicPicker()
    {
        const double w = 1024, h = 768;
        LayoutNode view = root("MusicPickerView", w, h);
        // Its touches come through the GL view's path.
        view.set("touchEnabled", false);
        view.add(at(sprite("music_picker_bg.png"), w / 2, h / 2));
        const double bottomY = 122;
        view.add(named(at(spot(), w / 2, 650), "promptLabel"));
        view.add(named(at(spot(), w / 2, 400), "emptyLabel"));
        view.add(named(at(spot(), w / 2, bottomY), "pageLabel"));
        LayoutNode buttons = menu(w, h);
        // Row y is 580 - 74 * row, so row 0 is at 580 and row 5 at 210. That leaves 10 points
        // between 64-point rows. Rows bind to members row0 to row5.
        for (int row = 0; row < kMusicRows; ++row) {
            buttons.add(named(at(item("music_row", kFirstRowTag + row), w / 2, 580 - 74 * row), "row" + std::to_string(row)));
        }
        // Along y = 122: cancel at 250 and done at 774 mirror each other, and the arrows at 422
        // and 602 flank the page label at 512. None has a _3 picture.
        buttons.add(at(item("music_cancel", kCancelMusicTag), 250, bottomY));
        buttons.add(at(item("eb_arrow_left", kPreviousTag), w / 2 - 90, bottomY));
        buttons.add(at(item("eb_arrow_right", kNextTag), w / 2 + 90, bottomY));
        buttons.add(at(item("music_done", kDoneTag), w - 250, bottomY));
        view.add(buttons);
        return Layout(view);
    }

    // A song's row, picked or not.
    Picture songRow(const std::string& name, bool picked, bool pressed)
    {
        // The face is h - 8 = 56 tall from y 3. Pressed, it drops 2 points and ends at 61, still
        // inside the 64-point picture, and its colour darkens to 75%. Picked rows are green with a
        // check; others are blue with a note.
        return picture(name, 680, 64, [=](cairo_t* cr, double w, double h) {
            roundedRect(cr, 3, 3 + (pressed ? 2 : 0), w - 6, h - 8, 12);
            const Colour face = picked ? rgb(40, 150, 80) : rgb(40, 60, 90);
            setColour(cr, pressed ? shade(face, 0.75) : face);
            cairo_fill_preserve(cr);
            setColour(cr, picked ? rgb(170, 255, 190) : rgb(90, 120, 160));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            icon(cr, picked ? Icon::Check : Icon::Music, 36, h / 2, 34, palette::white);
        });
    }

    // The prize wheel: the turning plate on the left with the pointer over
    // its rim and the hub button on it; the cost along the top; the status
    // or answer on its plate at the right, over the draw and close buttons.
    constexpr double kWheelWidth = 700, kWheelHeight = 480;
    // The hub at (205, 222) is the centre of both the plate sprite and the hub button. The answer
    // plate and the result label share (528, 300).
    constexpr double kHubX = 205, kHubY = 222, kPlateSide = 372;
    constexpr double kAnswerX = 528, kAnswerY = 300;

    Layout wheel()
    {
        const double w = kWheelWidth, h = kWheelHeight;
        LayoutNode view = root("EBTurnPlateView", w, h);
        view.add(at(sprite("eb_wheel_bg.png"), w / 2, h / 2));
        // The plate shares its centre with btnGo, so the hub button stays on the plate's middle.
        view.add(named(at(sprite("eb_wheel_plate.png"), kHubX, kHubY), "OnRotateImage"));
        // The pointer's tip dips into the rim at the top.
        view.add(at(sprite("eb_wheel_pointer.png"), kHubX, kHubY + kPlateSide / 2 + 8));
        view.add(at(sprite("eb_wheel_answer.png"), kAnswerX, kAnswerY));
        view.add(named(at(spot(), w / 2, h - 30), "conditionLable"));
        view.add(named(at(spot(), kAnswerX, kAnswerY), "resultLable"));
        LayoutNode buttons = menu(w, h);
        const std::string hub = "button_b2b_go_01.png";
        // The hub button uses the platform's 72 x 72 go picture for all three states.
        buttons.add(named(at(itemOf(hub, hub, hub, kHubTag), kHubX, kHubY), "btnGo"));
        // The answer plate, 110 tall at y 300, spans 245 to 355, so spin at 170 and close at 82
        // sit below it.
        buttons.add(named(at(item("eb_button_spin", kRunTag, true), kAnswerX, 170), "btnRun"));
        buttons.add(named(at(item("eb_button_shut", kShutTag, true), kAnswerX, 82), "btnCancel"));
        view.add(buttons);
        return Layout(view);
    }

    // The ticket pop-ups: the same parts on a board with the pop-up's own
    // title; the prize's picture (a 110-point square) left of the
    // description.
    Layout ticket(const std::string& customClass, const std::string& board)
    {
        // All three ticket views share this layout and differ only in their board picture, whose
        // band carries the title.
        const double w = 620, h = 420;
        LayoutNode view = root(customClass, w, h);
        view.add(at(sprite(board), w / 2, h / 2));
        // The prize picture's anchor is at x 100 and the description at 380. The code field lies
        // over its framed box at y 168.
        view.add(named(at(spot(), 100, 262), "imageView"));
        view.add(named(at(spot(), 380, 262), "ticketInfo"));
        view.add(at(sprite("eb_ticket_code.png"), w / 2, 168));
        view.add(named(at(spot(), w / 2, 168), "verificationCodeField"));
        LayoutNode buttons = menu(w, h);
        // Mail at 115, copy at 310 and web at 505 are 195 points apart. Close takes kCloseTag at
        // (580, 380).
        buttons.add(named(at(item("eb_button_mail", kMailTag), 115, 62), "btnSendEmail"));
        buttons.add(named(at(item("eb_button_copy", kCopyTag), w / 2, 62), "btnCopy"));
        buttons.add(named(at(item("eb_button_web", kWebTag), w - 115, 62), "btnOpenOnSafari"));
        buttons.add(at(item("eb_button_close", kCloseTag), w - 40, h - 40));
        view.add(buttons);
        return Layout(view);
    }

    // The e-mail entry: the prompt, two address fields each with its valid
    // and invalid mark, and the send and cancel buttons.
    Layout emailInput()
    {
        // The board, 560 x 360, matches eb_email_bg.png.
        const double w = 560, h = 360;
        LayoutNode view = root("EBUserEmailInputView", w, h);
        view.add(at(sprite("eb_email_bg.png"), w / 2, h / 2));
        // Under the title's band.
        view.add(named(at(spot(), w / 2, h - 98), "cueLabel"));
        LayoutNode buttons = menu(w, h);
        const char* fields[2] = { "firstInputField", "ensurenInputField" };
        const int tags[2] = { kFirstFieldTag, kSecondFieldTag };
        for (int field = 0; field < 2; ++field) {
            // The two fields fall at y = 212 and y = 140.
            const double y = h - 148 - 72 * field;
            const std::string number = std::to_string(field + 1);
            // The typed text over its field's box.
            buttons.add(at(item("eb_field", tags[field]), w / 2 - 20, y));
            // The depth of 1 lifts the text above the menu holding the field's box, which is added
            // to the view after it.
            view.add(layered(named(at(spot(), w / 2 - 20, y), fields[field]), 1));
            // The valid and invalid marks share x 510 on each field's line and are bound with the
            // field's number, 1 or 2.
            view.add(named(at(sprite("eb_mark_valid.png"), w - 50, y), "lightMsg" + number));
            view.add(named(at(sprite("eb_mark_invalid.png"), w - 50, y), "darkMsg" + number));
        }
        // Send at 170 and cancel at 390 lie 110 either side of the centre. Cancel uses kCloseTag.
        buttons.add(at(item("eb_button_send", kSendTag), w / 2 - 110, 50));
        buttons.add(at(item("eb_button_cancel", kCloseTag), w / 2 + 110, 50));
        view.add(buttons);
        return Layout(view);
    }

    // The plate: eight coloured sectors, each with its prize's sign and
    // name read from the rim, inside a gold rim set with lights.
    void wheelPlate(cairo_t* cr, double w, double h)
    {
        // Each sector pairs its face colour with the icon and caption drawn on it; the array index
        // is the sector's place clockwise from the top.
        struct Sector {
            Colour colour;
            Icon sign;
            const char* prize;
        };
        const Sector sectors[8] = {
            { palette::coral, Icon::Trophy, "大奖" },
            { palette::gold, Icon::Coin, "金币" },
            { palette::sea, Icon::Gift, "奖券" },
            { palette::leaf, Icon::Heart, "谢谢参与" },
            { palette::violet, Icon::Gem, "宝石" },
            { rgb(255, 150, 40), Icon::Coin, "金币" },
            { rgb(40, 180, 170), Icon::Gift, "奖券" },
            { rgb(240, 90, 150), Icon::Heart, "谢谢参与" },
        };
        // For the 372-point plate, rim = 184 and face = 162, leaving a 22-point gold band.
        const double cx = w / 2, cy = h / 2, rim = w / 2 - 2, face = rim - 22;
        cairo_arc(cr, cx, cy, rim, 0, 2 * M_PI);
        paint(cr, rgb(235, 170, 40), cy - rim, cy + rim, 3);
        const double step = 2 * M_PI / 8;
        for (int i = 0; i < 8; ++i) {
            // Sector 0 is centred straight up.
            const double middle = -M_PI / 2 + step * i;
            cairo_move_to(cr, cx, cy);
            // Each wedge spans middle ± 22.5 degrees, from the centre out to the face radius.
            cairo_arc(cr, cx, cy, face, middle - step / 2, middle + step / 2);
            cairo_close_path(cr);
            setColour(cr, sectors[i].colour);
            cairo_fill_preserve(cr);
            setColour(cr, palette::white);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // The save and restore keep each sector's translate and rotate from piling onto the
            // next.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // Rotating by middle + 90 degrees turns "up" to point out through the sector's middle.
            // Sector 0 gets no rotation, and sector 2 (middle 0) turns 90 degrees to point right.
            // The caption sits about 120 points out and the icon about 73.
            cairo_rotate(cr, middle + M_PI / 2);
            words(cr, sectors[i].prize, 0, -face * 0.74, face * 0.62, 26, palette::white);
            icon(cr, sectors[i].sign, 0, -face * 0.45, 40, palette::white);
            cairo_restore(cr);
        }
        // Twenty-four lights, one every 15 degrees, sit at rim - 11 = 173, the middle of the 162
        // to 184 band. Even ones are red and odd ones pale.
        for (int i = 0; i < 24; ++i) {
            const double angle = 2 * M_PI * i / 24;
            cairo_arc(cr, cx + std::cos(angle) * (rim - 11), cy + std::sin(angle) * (rim - 11), 4.5, 0, 2 * M_PI);
            setColour(cr, i % 2 ? rgb(255, 250, 220) : rgb(255, 90, 60));
            cairo_fill(cr);
        }
    }

    // Points down at the rim.
    void wheelPointer(cairo_t* cr, double w, double h)
    {
        // For 52 x 72, r = 22. The outline runs from the tip at (26, 69) to (4, 26), over the top
        // half circle around (26, 26), and closes back to the tip. The white dot has radius 7.7.
        const double r = w / 2 - 4;
        cairo_move_to(cr, w / 2, h - 3);
        cairo_line_to(cr, 4, r + 4);
        cairo_arc(cr, w / 2, r + 4, r, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        paint(cr, rgb(230, 40, 40), 0, h, 3);
        cairo_arc(cr, w / 2, r + 4, r * 0.35, 0, 2 * M_PI);
        setColour(cr, palette::white);
        cairo_fill(cr);
    }

    // A dark plate with a gold edge, where light text reads.
    Picture plate(const std::string& name, double width, double height, const Colour& face)
    {
        // The face colour is captured by value for the deferred drawing.
        return picture(name, width, height, [face](cairo_t* cr, double w, double h) {
            roundedRect(cr, 3, 3, w - 6, h - 6, 14);
            setColour(cr, face);
            cairo_fill_preserve(cr);
            setColour(cr, palette::gold);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        });
    }

    // A board with its title on a band along the top.
    Picture titledBoard(const std::string& name, double width, double height, const std::string& title,
        const Colour& band)
    {
        // The band runs from x 24 to w - 96, so on the 620-point ticket boards it ends at 524.
        // That is clear of the 56-point close button ticket() centres at 580, which starts at 552.
        return picture(name, width, height, [=](cairo_t* cr, double w, double h) {
            panel(cr, 2, 2, w - 4, h - 4, kGoodsShopBoard);
            roundedRect(cr, 24, 14, w - 120, 56, 12);
            setColour(cr, band);
            cairo_fill(cr);
            words(cr, title, w / 2 - 24, 42, w - 150, 32, palette::white);
        });
    }

    Picture mark(const std::string& name, Icon which, const Colour& colour)
    {
        // A 36-point disc of radius 16, with its icon at 60% of the side, 21.6 points.
        return picture(name, 36, 36, [=](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
            setColour(cr, colour);
            cairo_fill(cr);
            icon(cr, which, w / 2, h / 2, w * 0.6, palette::white);
        });
    }

    std::vector<Picture> pictures()
    {
        // Board sizes match the roots that centre them: 600 x 320, 800 x 560 and 300 x 440.
        std::vector<Picture> all = {
            board("eb_popup_bg.png", 600, 320),
            board("eb_detail_bg.png", 800, 560),
            board("eb_cell_bg.png", 300, 440),
            pictureFrame("eb_cell_picture.png", 240, 180),
            iconButton("eb_button_close_1.png", 56, Icon::Close, palette::coral, false),
            iconButton("eb_button_close_2.png", 56, Icon::Close, palette::coral, true),
            iconButton("eb_button_info_1.png", 48, Icon::Help, palette::sea, false),
            iconButton("eb_button_info_2.png", 48, Icon::Help, palette::sea, true),
        };
        buttonPictures(all, "eb_button_confirm", 200, 70, "确定", palette::leaf);
        buttonPictures(all, "eb_button_cancel", 200, 70, "取消", palette::coral);
        buttonPictures(all, "eb_button_use", 200, 70, "立即使用", palette::leaf);
        buttonPictures(all, "eb_button_later", 200, 70, "以后再说", palette::coral);
        buttonPictures(all, "eb_button_grab", 200, 64, "抢购", palette::coral, true);
        buttonPictures(all, "eb_button_draw", 200, 64, "抽奖", palette::violet, true);
        buttonPictures(all, "eb_button_ticket", 200, 64, "查看券", palette::sea);

        all.push_back(picture("eb_shop_bg.png", 900, 640, [](cairo_t* cr, double w, double h) {
            panel(cr, 2, 2, w - 4, h - 4, rgb(16, 70, 96));
        }));
        all.push_back(picture("eb_shop_header.png", 900, 90, [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 16);
            paint(cr, rgb(235, 150, 30), 2, h - 2, 3);
            words(cr, "Zelt 奖品商城", w / 2 - 60, h / 2, w - 300, 44, palette::white);
        }));
        // The history backdrop and its empty version share 746 x 479, since productView stacks
        // them at the same point.
        all.push_back(picture("eb_shop_backdrop.png", 746, 479, [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 14);
            setColour(cr, rgb(8, 45, 66));
            cairo_fill(cr);
        }));
        all.push_back(picture("eb_shop_empty.png", 746, 479, [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 14);
            setColour(cr, rgb(8, 45, 66));
            cairo_fill(cr);
            icon(cr, Icon::Gift, w / 2, h / 2 - 50, 90, rgb(110, 150, 175));
            words(cr, "暂无记录", w / 2, h / 2 + 50, w - 80, 40, rgb(170, 200, 220));
        }));
        all.push_back(picture("eb_shop_banner.png", 300, 40, [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 10);
            setColour(cr, rgb(200, 60, 40));
            cairo_fill(cr);
            words(cr, "每日抢购 · 幸运抽奖", w / 2, h / 2, w - 24, 24, palette::white);
        }));
        for (bool pressed : { false, true }) {
            const std::string number = pressed ? "_2.png" : "_1.png";
            all.push_back(iconButton("eb_arrow_left" + number, 64, Icon::Left, palette::sea, pressed));
            all.push_back(iconButton("eb_arrow_right" + number, 64, Icon::Right, palette::sea, pressed));
        }
        // Only the arrows and the close button get dimmed _3 pictures, matching the item() calls
        // in productView that set ownDisabled.
        all.push_back(iconButton("eb_arrow_left_3.png", 64, Icon::Left, shade(palette::sea, 0.45), false));
        all.push_back(iconButton("eb_arrow_right_3.png", 64, Icon::Right, shade(palette::sea, 0.45), false));
        all.push_back(iconButton("eb_button_close_3.png", 56, Icon::Close, shade(palette::coral, 0.5), false));

        all.push_back(picture("music_picker_bg.png", 760, 680, [](cairo_t* cr, double w, double h) {
            panel(cr, 2, 2, w - 4, h - 4, rgb(18, 30, 52));
        }));
        // Normal and pressed row pictures, named for item("music_row", ...).
        for (bool pressed : { false, true }) {
            all.push_back(songRow(pressed ? "music_row_2.png" : "music_row_1.png", false, pressed));
        }
        all.push_back(songRow("music_row_picked.png", true, false));
        buttonPictures(all, "music_done", 180, 64, "Done", palette::sea);
        buttonPictures(all, "music_cancel", 180, 64, "Cancel", rgb(110, 110, 125));

        // Sized from the same constants as wheel()'s root, so the backdrop fills the view.
        all.push_back(picture("eb_wheel_bg.png", kWheelWidth, kWheelHeight, [](cairo_t* cr, double w, double h) {
            panel(cr, 2, 2, w - 4, h - 4, rgb(60, 40, 120));
        }));
        // wheelPlate is passed directly as the Drawing, and the plate's side sets the radii it
        // works from.
        all.push_back(picture("eb_wheel_plate.png", kPlateSide, kPlateSide, wheelPlate));
        all.push_back(picture("eb_wheel_pointer.png", 52, 72, wheelPointer));
        all.push_back(plate("eb_wheel_answer.png", 330, 110, rgb(20, 16, 50)));
        buttonPictures(all, "eb_button_spin", 220, 72, "", rgb(245, 140, 30), true);
        buttonPictures(all, "eb_button_shut", 220, 72, "关闭", rgb(120, 120, 140), true);

        // All three are 620 x 420, the size ticket() lays out.
        all.push_back(titledBoard("eb_ticket_bg.png", 620, 420, "您的奖券", palette::sea));
        all.push_back(titledBoard("eb_success_bg.png", 620, 420, "恭喜您抢购成功！", palette::leaf));
        all.push_back(titledBoard("eb_fail_bg.png", 620, 420, "很遗憾，本次抢购失败", palette::coral));
        all.push_back(pictureFrame("eb_ticket_code.png", 440, 60));
        buttonPictures(all, "eb_button_mail", 180, 60, "发送邮件", palette::sea);
        buttonPictures(all, "eb_button_copy", 180, 60, "复制兑换码", palette::leaf);
        buttonPictures(all, "eb_button_web", 180, 60, "打开网页", rgb(240, 150, 40));

        all.push_back(titledBoard("eb_email_bg.png", 560, 360, "发送奖券", palette::sea));
        // The pictures that item("eb_field", ...) asks for: _1, and _2 when pressed; there is no
        // _3.
        all.push_back(pictureFrame("eb_field_1.png", 400, 56));
        all.push_back(pictureFrame("eb_field_2.png", 400, 56));
        all.push_back(mark("eb_mark_valid.png", Icon::Check, palette::leaf));
        all.push_back(mark("eb_mark_invalid.png", Icon::Close, rgb(220, 40, 40)));
        buttonPictures(all, "eb_button_send", 200, 70, "发送", palette::sea);
        return all;
    }

} // namespace
} // namespace goodsshop

const std::vector<LayoutFile>& goodsShopLayouts()
{
    // Built on the first call and returned as the same vector after that. Each entry pairs a
    // layout file name with its tree; the two question layouts and the three ticket layouts differ
    // only by class, button stems or board.
    static const std::vector<LayoutFile> files = {
        { "EBPayConfirmViewController.ccb", goodsshop::question("EBAlertView", "eb_button_confirm", "eb_button_cancel") },
        { "EBAlertViewLottery.ccb", goodsshop::question("EBAlertViewLottery", "eb_button_use", "eb_button_later") },
        { "EBInfoDetailView.ccb", goodsshop::infoDetail() },
        { "EBProductCell.ccb", goodsshop::cell("EBProductCell", true) },
        { "EBHistoryCell.ccb", goodsshop::cell("EBHistoryCell", false) },
        { "EBProductViewController.ccb", goodsshop::productView() },
        { "EBTrunPlateViewController.ccb", goodsshop::wheel() },
        { "EBUserInfoViewController.ccb", goodsshop::ticket("EBUserInfoView", "eb_ticket_bg.png") },
        { "EBRedeemSuccessView.ccb", goodsshop::ticket("EBRedeemSuccessView", "eb_success_bg.png") },
        { "EBRedeemFailView.ccb", goodsshop::ticket("EBRedeemFailView", "eb_fail_bg.png") },
        { "EBUserEmailInputView.ccb", goodsshop::emailInput() },
        { "MusicPickerView.ccb", goodsshop::musicPicker() },
    };
    return files;
}

// The layouts come from the cached list, while pictures() draws the full set afresh on each call.
void writeGoodsShopArt(Output& out) { writeLayoutsAndPictures(out, goodsShopLayouts(), goodsshop::pictures()); }

} // namespace assets
