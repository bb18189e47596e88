// The goods shop's interface files and their pictures: the purchase
// confirmation, the won-item notice, the offer page and the offer and item
// cells. They are laid out in the tablet's 1024 x 768 points, and their
// pictures measure the same points on every device, so a view scaled to the
// window keeps its proportions.
#include "assets/bundle/Bundle.h"
#include "assets/bundle/Layouts.h"
#include "assets/bundle/Shapes.h"
#include "assets/bundle/Sheets.h"

#include <vector>

namespace assets {

namespace goodsshop {
namespace {

    constexpr const char* kGoodsShopClick = "onMenuItemClicked";
    const Colour kGoodsShopBoard = rgb(250, 236, 200);
    const Colour kGoodsShopGrey = rgb(170, 170, 170);

    // A picture of the same points on the phone and the tablet.
    Picture picture(const std::string& name, double width, double height, Drawing draw)
    {
        Picture made { name, width, height, std::move(draw) };
        made.tabletWidth = width;
        made.tabletHeight = height;
        return made;
    }

    Picture board(const std::string& name, double width, double height)
    {
        return picture(name, width, height, [](cairo_t* cr, double w, double h) {
            panel(cr, 2, 2, w - 4, h - 4, kGoodsShopBoard);
        });
    }

    // A push button with its title, pressed or not; a disabled one has a
    // light grey title.
    Picture pushButton(const std::string& name, double width, double height, const std::string& title,
        const Colour& colour, bool pressed, bool disabled)
    {
        return picture(name, width, height, [=](cairo_t* cr, double w, double h) {
            button(cr, 2, 2, w - 4, h - 4, disabled ? shade(colour, 0.6) : colour, pressed);
            words(cr, title, w / 2, h / 2 + (pressed ? 2 : 0), w - 24, h * 0.45, disabled ? kGoodsShopGrey : palette::white);
        });
    }

    Picture iconButton(const std::string& name, double side, Icon which, const Colour& colour, bool pressed)
    {
        return picture(name, side, side, [=](cairo_t* cr, double w, double h) {
            button(cr, 2, 2, w - 4, h - 4, colour, pressed);
            icon(cr, which, w / 2, h / 2 + (pressed ? 2 : 0), w * 0.55, palette::white);
        });
    }

    Picture pictureFrame(const std::string& name, double width, double height)
    {
        return picture(name, width, height, [](cairo_t* cr, double w, double h) {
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
        node.set("position", layoutPoint(x, y));
        return node;
    }

    LayoutNode named(LayoutNode node, const std::string& member)
    {
        node.set("memberVarAssignmentType", 1);
        node.set("memberVarAssignmentName", member);
        return node;
    }

    LayoutNode root(const std::string& customClass, double width, double height)
    {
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

    LayoutNode spot() { return LayoutNode("CCNode"); }

    LayoutNode menu(double width, double height)
    {
        LayoutNode node("CCMenu");
        node.set("contentSize", layoutSize(width, height));
        return node;
    }

    // A button of "<stem>_1.png", "<stem>_2.png" (pressed) and
    // "<stem>_3.png" (disabled) calling the layout's root with its tag.
    LayoutNode item(const std::string& stem, int tag, bool ownDisabled = false)
    {
        LayoutNode node("CCMenuItemImage");
        node.set("spriteFileNormal", stem + "_1.png");
        node.set("spriteFileSelected", stem + "_2.png");
        node.set("spriteFileDisabled", stem + (ownDisabled ? "_3.png" : "_1.png"));
        node.set("target", 1);
        node.set("selector", kGoodsShopClick);
        node.set("tag", tag);
        return node;
    }

    void buttonPictures(std::vector<Picture>& pictures, const std::string& stem, double width, double height,
        const std::string& title, const Colour& colour, bool ownDisabled = false)
    {
        pictures.push_back(pushButton(stem + "_1.png", width, height, title, colour, false, false));
        pictures.push_back(pushButton(stem + "_2.png", width, height, title, colour, true, false));
        if (ownDisabled) {
            pictures.push_back(pushButton(stem + "_3.png", width, height, title, colour, false, true));
        }
    }

    // Button tags the views bind (their classes name them too).
    enum Tag { kCloseTag = 1, kConfirmTag = 2, kCancelTag = 3 };
    enum CellTag { kRedeemTag = 1, kLotteryTag = 2, kInfoTag = 3, kUseTicketTag = 4 };

    // The confirmation and the won-item notice share their form: a board
    // with the message, two buttons and a close button.
    Layout question(const std::string& customClass, const std::string& confirm, const std::string& cancel)
    {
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

        LayoutNode info("CCLayer");
        info.set("customClass", "EBEventInfoButton");
        info.set("contentSize", layoutSize(56, 56));
        LayoutNode infoMenu = menu(56, 56);
        infoMenu.add(at(item("eb_button_info", kInfoTag), 28, 28));
        info.add(infoMenu);
        view.add(named(at(info, w - 66, 350), "infoButton"));

        LayoutNode buttons = menu(w, h);
        if (offer) {
            buttons.add(named(at(item("eb_button_grab", kRedeemTag, true), w / 2, 50), "buttonRedeem"));
            buttons.add(named(at(item("eb_button_draw", kLotteryTag, true), w / 2, 50), "buttonLottery"));
        } else {
            buttons.add(named(at(item("eb_button_ticket", kUseTicketTag), w / 2, 50), "buttonUseTicket"));
        }
        view.add(buttons);
        return Layout(view);
    }

    std::vector<Picture> pictures()
    {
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
        return all;
    }

} // namespace
} // namespace goodsshop

const std::vector<LayoutFile>& goodsShopLayouts()
{
    static const std::vector<LayoutFile> files = {
        { "EBPayConfirmViewController.ccb", goodsshop::question("EBAlertView", "eb_button_confirm", "eb_button_cancel") },
        { "EBAlertViewLottery.ccb", goodsshop::question("EBAlertViewLottery", "eb_button_use", "eb_button_later") },
        { "EBInfoDetailView.ccb", goodsshop::infoDetail() },
        { "EBProductCell.ccb", goodsshop::cell("EBProductCell", true) },
        { "EBHistoryCell.ccb", goodsshop::cell("EBHistoryCell", false) },
    };
    return files;
}

void writeGoodsShopArt(Output& out)
{
    for (const LayoutFile& file : goodsShopLayouts()) {
        out.write(file.name, plistXml(layoutDocument(file.layout)));
    }
    for (const Picture& each : goodsshop::pictures()) {
        writeImage(out, each);
    }
}

} // namespace assets
