#include "assets/bundle/Art.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace assets {

void drawFish(cairo_t* cr, const FishLook& look, double width, double height, double phase, double dying)
{
    cairo_save(cr);
    cairo_translate(cr, width / 2, height / 2);
    if (dying > 0) {
        // Rolling belly-up with a slight tilt, shrunk so the turned fish
        // stays whole inside its cell.
        const double tilt = 0.2 * dying;
        const double fit = std::min(width / (width * std::cos(tilt) + height * std::sin(tilt)),
            height / (width * std::sin(tilt) + height * std::cos(tilt)));
        cairo_rotate(cr, tilt);
        const double roll = std::cos(dying * M_PI);
        const double size = fit * (1 - 0.15 * dying);
        cairo_scale(cr, size, size * (roll >= 0 ? std::max(0.35, roll) : std::min(-0.35, roll)));
    }
    const double alpha = 1 - 0.6 * dying;
    const double w = width, h = height;
    Colour body = look.body, fin = look.fin;
    body.a = fin.a = alpha;
    const double swing = std::sin(phase * 2 * M_PI);

    if (look.diamond) {
        // A ray: a flat diamond with a thin whip tail.
        setColour(cr, fin);
        cairo_set_line_width(cr, h * 0.04);
        cairo_move_to(cr, -w * 0.15, 0);
        cairo_curve_to(cr, -w * 0.3, swing * h * 0.1, -w * 0.4, -swing * h * 0.1, -w * 0.5, swing * h * 0.08);
        cairo_stroke(cr);
        const double flap = 0.42 + 0.06 * swing;
        cairo_move_to(cr, w * 0.4, 0);
        cairo_curve_to(cr, w * 0.2, -h * 0.1, w * 0.05, -h * flap, -w * 0.05, -h * flap);
        cairo_curve_to(cr, -w * 0.1, -h * 0.2, -w * 0.2, -h * 0.05, -w * 0.2, 0);
        cairo_curve_to(cr, -w * 0.2, h * 0.05, -w * 0.1, h * 0.2, -w * 0.05, h * flap);
        cairo_curve_to(cr, w * 0.05, h * flap, w * 0.2, h * 0.1, w * 0.4, 0);
        setColour(cr, body);
        cairo_fill(cr);
    } else if (look.shell) {
        // A turtle: four flippers, a domed shell and a head.
        setColour(cr, fin);
        for (int side : { -1, 1 }) {
            for (double x : { w * 0.18, -w * 0.2 }) {
                cairo_save(cr);
                cairo_translate(cr, x, side * h * 0.28);
                cairo_rotate(cr, side * (0.5 + 0.3 * swing));
                cairo_scale(cr, w * 0.16, h * 0.09);
                cairo_arc(cr, 0, side * 1.2, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_fill(cr);
            }
        }
        cairo_arc(cr, w * 0.38, 0, h * 0.13, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_scale(cr, w * 0.33, h * 0.34);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, body);
        cairo_fill(cr);
        setColour(cr, shade(body, 0.6));
        cairo_set_line_width(cr, std::max(1.0, h * 0.03));
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * w * 0.12, -h * 0.3);
            cairo_line_to(cr, i * w * 0.12, h * 0.3);
        }
        cairo_stroke(cr);
    } else {
        const double nose = look.sword ? w * 0.3 : w * 0.5;
        const double tailRoot = -w * (0.5 - look.tailSize);
        // Tail.
        setColour(cr, fin);
        cairo_move_to(cr, tailRoot + w * 0.05, 0);
        cairo_line_to(cr, -w * 0.5, -h * 0.45 + swing * h * 0.12);
        cairo_line_to(cr, -w * 0.42, swing * h * 0.1);
        cairo_line_to(cr, -w * 0.5, h * 0.45 + swing * h * 0.12);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Fins.
        cairo_move_to(cr, -w * 0.1, -h * 0.3);
        cairo_line_to(cr, w * 0.02, -h * (0.3 + look.finHeight * 1.5));
        cairo_line_to(cr, w * 0.15, -h * 0.3);
        cairo_close_path(cr);
        cairo_move_to(cr, -w * 0.05, h * 0.3);
        cairo_line_to(cr, w * 0.02, h * (0.3 + look.finHeight));
        cairo_line_to(cr, w * 0.12, h * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (look.sword) {
            cairo_move_to(cr, nose - w * 0.02, -h * 0.05);
            cairo_line_to(cr, w * 0.5, 0);
            cairo_line_to(cr, nose - w * 0.02, h * 0.08);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // Body.
        const double length = nose - tailRoot;
        cairo_save(cr);
        cairo_translate(cr, (nose + tailRoot) / 2, 0);
        cairo_scale(cr, length / 2, h * 0.34);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, -h * 0.34, 0, h * 0.34);
        const Colour top = shade(body, 0.75), belly = shade(body, 1.45);
        cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, alpha);
        cairo_pattern_add_color_stop_rgba(gradient, 1, belly.r, belly.g, belly.b, alpha);
        cairo_set_source(cr, gradient);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(gradient);
        cairo_save(cr);
        cairo_clip(cr);
        Colour mark = look.spots ? shade(body, 0.5) : Colour { 1, 1, 1, 0.85 * alpha };
        setColour(cr, mark);
        for (int i = 0; i < look.stripes; ++i) {
            const double x = tailRoot + length * (i + 1) / (look.stripes + 1);
            cairo_rectangle(cr, x - w * 0.025, -h * 0.5, w * 0.05, h);
        }
        cairo_fill(cr);
        if (look.spots) {
            for (int i = 0; i < 7; ++i) {
                cairo_arc(cr, tailRoot + length * (0.15 + 0.11 * i), h * (i % 2 ? 0.12 : -0.14), h * 0.05, 0,
                    2 * M_PI);
            }
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        // Eye.
        const double eyeX = nose - length * 0.17, eyeR = std::max(1.2, h * 0.07);
        cairo_arc(cr, eyeX, -h * 0.07, eyeR, 0, 2 * M_PI);
        setColour(cr, { 1, 1, 1, alpha });
        cairo_fill(cr);
        if (dying > 0.3) {
            setColour(cr, { 0, 0, 0, alpha });
            cairo_set_line_width(cr, eyeR * 0.5);
            cairo_move_to(cr, eyeX - eyeR * 0.6, -h * 0.07 - eyeR * 0.6);
            cairo_line_to(cr, eyeX + eyeR * 0.6, -h * 0.07 + eyeR * 0.6);
            cairo_move_to(cr, eyeX + eyeR * 0.6, -h * 0.07 - eyeR * 0.6);
            cairo_line_to(cr, eyeX - eyeR * 0.6, -h * 0.07 + eyeR * 0.6);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, eyeX + eyeR * 0.2, -h * 0.07, eyeR * 0.55, 0, 2 * M_PI);
            setColour(cr, { 0, 0, 0, alpha });
            cairo_fill(cr);
        }
        if (look.lure) {
            setColour(cr, fin);
            cairo_set_line_width(cr, std::max(1.0, h * 0.03));
            cairo_move_to(cr, nose - length * 0.25, -h * 0.3);
            cairo_curve_to(
                cr, nose - length * 0.1, -h * 0.5, nose + w * 0.02, -h * 0.48, nose + w * 0.02, -h * 0.38);
            cairo_stroke(cr);
            cairo_arc(cr, nose + w * 0.02, -h * 0.36, h * 0.08, 0, 2 * M_PI);
            setColour(cr, { 1, 1, 0.5, alpha });
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

namespace {

    bool endsWith(const std::string& text, const std::string& end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    bool contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    std::string stem(const std::string& name)
    {
        const auto dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }

    // The name without its extension and language ("_cn", "_tr", "_jp").
    std::string plainStem(const std::string& name)
    {
        std::string s = stem(name);
        for (const char* language : { "_cn", "_tr", "_jp" }) {
            if (endsWith(s, language)) {
                s.erase(s.size() - 3);
            }
        }
        return s;
    }

    bool pressed(const std::string& name)
    {
        const std::string s = plainStem(name);
        return endsWith(s, "_2") || endsWith(s, "-2") || endsWith(s, "_02") || endsWith(s, "clicked");
    }

    // A button's pressed picture and a caption's translations keep the colour
    // of the plain picture: the key drops the language and the state.
    std::string colourKey(const std::string& name)
    {
        std::string key = plainStem(name);
        for (const char* state : { "_1", "_2", "-1", "-2" }) {
            if (endsWith(key, state)) {
                key.erase(key.size() - 2);
                break;
            }
        }
        return key;
    }

} // namespace

std::string translatedCaption(const std::string& text, const std::string& language)
{
    struct Translation {
        const char* en;
        const char* cn;
        const char* tr;
        const char* jp;
    };
    static const Translation translations[] = {
        { "Pause", "暂停", "暫停", "ポーズ" },
        { "OK", "确定", "確定", "OK" },
        { "Close", "关闭", "關閉", "閉じる" },
        { "Skip", "跳过", "跳過", "スキップ" },
        { "Next", "下一步", "下一步", "次へ" },
        { "Skip tutorial", "跳过教学", "跳過教學", "スキップ" },
        { "Start", "开始", "開始", "スタート" },
        { "Go to shop", "去商店", "去商店", "ショップへ" },
        { "Look", "查看", "查看", "見る" },
        { "Double coins!", "双倍金币！", "雙倍金幣！", "コイン2倍！" },
        { "Level up!", "升级！", "升級！", "レベルアップ！" },
        { "Big catch!", "大丰收！", "大豐收！", "大漁！" },
        { "Unlock stage", "解锁关卡", "解鎖關卡", "ステージ解放" },
        { "You win", "你赢了", "你贏了", "勝ち" },
        { "Try again", "再试一次", "再試一次", "もう一度" },
        { "Daily reward", "每日奖励", "每日獎勵", "デイリー報酬" },
        { "Gem fish!", "宝石鱼！", "寶石魚！", "宝石魚！" },
        { "Golden trout!", "金鳟鱼！", "金鱒魚！", "金のマス！" },
        { "Full power!", "满能量！", "滿能量！", "フルパワー！" },
        { "Store", "存储", "存儲", "ストア" },
        { "Free cannon", "免费炮台", "免費砲台", "無料大砲" },
        { "Play", "开始", "開始", "プレイ" },
        { "Unlock", "解锁", "解鎖", "解放" },
        { "How to play", "玩法说明", "玩法說明", "遊び方" },
        { "Shop", "商店", "商店", "ショップ" },
        { "Coins", "金币", "金幣", "コイン" },
        { "Weapons", "武器", "武器", "武器" },
        { "Resume", "继续", "繼續", "再開" },
        { "Restart", "重新开始", "重新開始", "やり直す" },
        { "Main menu", "主菜单", "主選單", "メインメニュー" },
        { "Stages", "关卡", "關卡", "ステージ" },
        { "Options", "设置", "設定", "設定" },
        { "Game over", "游戏结束", "遊戲結束", "ゲームオーバー" },
        { "Again", "再来", "再來", "もう一回" },
        { "Resuming", "继续中", "繼續中", "再開中" },
        { "Achievement!", "成就！", "成就！", "実績！" },
    };
    for (const Translation& t : translations) {
        if (text == t.en) {
            return language == "_cn" ? t.cn : language == "_tr" ? t.tr : language == "_jp" ? t.jp : "";
        }
    }
    return "";
}

std::string captionFor(const std::string& name)
{
    // Pictures whose text a player must read say what they do.
    static const std::map<std::string, std::string> known = {
        { "ui_button_01", "Pause" },
        { "ui_button_02", "Pause" },
        { "ui_button_17", "OK" },
        { "ui_button_18", "Close" },
        { "ui_skip_1", "Skip" },
        { "ui_skip_2", "Skip" },
        { "ui_skip_3", "Skip" },
        { "font_teach_01", "Next" },
        { "font_teach_02", "Skip tutorial" },
        { "font_teach_03", "Start" },
        { "font_teach_04", "Go to shop" },
        { "font_jiesuo_look", "Look" },
        { "fonts_other_40", "Double coins!" },
        { "ui_main_LV", "Level up!" },
        { "ui_high_wenzi", "Big catch!" },
        { "fonts_other_010", "Unlock stage" },
        { "ui_2p_002", "You win" },
        { "ui_2p_003", "Try again" },
        { "ui_2p_006_go", "GO" },
        { "ui_2p_006_1", "1" },
        { "ui_2p_006_2", "2" },
        { "ui_2p_006_3", "3" },
        { "ui_box_go_bg", "GO" },
        { "ui_box_go_bg2", "GO" },
        { "tryagain", "Try again" },
        { "freeweapon", "Free cannon" },
        { "main_ui_title", "VELORIN" },
        { "logo_title", "VELORIN" },
        { "jiangli_biaoti_01", "Daily reward" },
        { "baoshiyu_tishi", "Gem fish!" },
        { "jinzunyu_tishi", "Golden trout!" },
        { "quanpingtishi", "Full power!" },
        { "ui_laserwarning", "Laser!" },
        { "button_jiguang_1", "Laser" },
        { "button_jiguang_2", "Laser" },
        { "button_normal_1", "Normal" },
        { "button_normal_2", "Normal" },
        { "EXP", "EXP" },
        { "UI_select_button_1", "Play" },
        { "UI_select_button_3", "Unlock" },
        { "UI_selectStage_1", "Stage 1" },
        { "UI_selectStage_2", "Stage 2" },
        { "UI_selectStage_3", "Stage 3" },
        { "button_other_022", "CNY" },
        { "button_other_023", "USD" },
        { "button_other_024", "JPY" },
        { "fonts_shop_cunchu", "Store" },
        { "zeltji", "Achievement!" },
        { "+5", "+5" },
        { "howtoplay0", "How to play" },
    };
    std::string s = stem(name);
    if (auto found = known.find(s); found != known.end()) {
        return found->second;
    }
    for (const char* prefix : { "ui_", "button_", "btn_", "fonts_", "font_" }) {
        if (s.rfind(prefix, 0) == 0) {
            s = s.substr(std::string(prefix).size());
        }
    }
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

void interfaceSize(const std::string& name, double& width, double& height)
{
    const std::string s = stem(name);
    struct Rule {
        const char* part;
        double width, height;
    };
    // First match wins: screen-sized art, then panels, then the small kinds.
    static const Rule rules[] = {
        { "bj0", 480, 320 },
        { "bgblur", 480, 320 },
        { "Default-Landscape", 480, 320 },
        { "ui_background_normal", 480, 320 },
        { "mark", 480, 320 },
        { "howtoplay0", 400, 260 },
        { "ui_gonggao_bg", 360, 240 },
        { "ui_teach_002", 300, 180 },
        { "tips_bg", 24, 24 },
        { "tips2_bg", 24, 24 },
        { "ui_bg_2p", 200, 60 },
        { "ui_2p_014", 6, 320 },
        { "UI_selectStage_close", 40, 40 },
        { "UI_selectStage_fish", 80, 50 },
        { "UI_selectStage_bg", 300, 200 },
        { "UI_selectStage", 140, 180 },
        { "main_ui_title", 300, 90 },
        { "logo_title", 220, 70 },
        { "bg_jiesuo", 260, 170 },
        { "ui_ach_00", 220, 56 },
        { "icon_ach", 40, 40 },
        { "tutorial_ui_text", 240, 40 },
        { "ui_text_4", 300, 60 },
        { "jiangli_bg", 420, 280 },
        { "jiangli_sbg", 120, 150 },
        { "jiangli_biaoti", 200, 40 },
        { "energy_sp", 8, 50 },
        { "ui_2p_004", 80, 80 },
        { "caihong", 480, 40 },
        { "Selected_Effects", 60, 60 },
        { "finger", 40, 50 },
        { "circle", 60, 60 },
        { "jindun", 120, 120 },
        { "boxlinght", 120, 120 },
        { "chestopen", 80, 80 },
        { "ISO_bg", 300, 80 },
        { "tm33_bg", 300, 80 },
        { "ipod", 80, 120 },
        { "weaponLevinStorm", 60, 80 },
        { "xl0", 60, 60 },
        { "x0", 60, 60 },
        { "Effect_", 80, 80 },
        { "JadePerch", 24, 24 },
        { "GemDrop", 24, 24 },
        { "texiao", 60, 60 },
        { "fb00", 40, 40 },
        { "hengzhuanbi", 24, 24 },
        { "ui_touming_sp", 4, 4 },
        { "font", 160, 32 },
        { "ui_text_3", 150, 28 },
        { "ui_main_LV", 160, 40 },
        { "tips", 220, 40 },
        { "button", 90, 40 },
        { "btn", 60, 36 },
    };
    for (const Rule& rule : rules) {
        if (contains(s, rule.part)) {
            width = rule.width;
            height = rule.height;
            return;
        }
    }
    width = 56;
    height = 56;
}

Picture interfacePicture(const std::string& name, double width, double height, const std::string& given)
{
    const std::string text = given.empty() ? captionFor(name) : given;
    Picture picture { name, width, height, {}, text };
    const bool dark = pressed(name);
    const bool screen = width >= 400;
    picture.draw = [name, text, dark, screen](cairo_t* cr, double w, double h) {
        Colour base = colourForName(colourKey(name));
        if (dark) {
            base = shade(base, 0.65);
        }
        if (screen) {
            // Backdrops: deep water, lighter at the top, with sand below.
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgb(gradient, 0, 0.15 + 0.2 * base.r, 0.45 + 0.2 * base.g, 0.7);
            cairo_pattern_add_color_stop_rgb(gradient, 1, 0.02, 0.12 + 0.1 * base.g, 0.3);
            cairo_set_source(cr, gradient);
            cairo_paint(cr);
            cairo_pattern_destroy(gradient);
            setColour(cr, { 0.76, 0.68, 0.45, 1 });
            cairo_move_to(cr, 0, h);
            for (int i = 0; i <= 8; ++i) {
                cairo_line_to(cr, w * i / 8, h * (0.9 + 0.03 * ((i * 7) % 3)));
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            cairo_fill(cr);
            // The stage backdrops lie under play and carry no text.
            if (name.rfind("bj0", 0) != 0 && name.rfind("bgblur", 0) != 0) {
                caption(cr, text, w / 2, h * 0.08, w * 0.5, h * 0.05, { 1, 1, 1, 0.5 });
            }
            return;
        }
        const double line = std::max(0.8, std::min(w, h) * 0.06);
        roundedRect(cr, line / 2, line / 2, w - line, h - line, std::min(w, h) * 0.25);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
        const Colour top = shade(base, 1.35), bottom = shade(base, 0.8);
        cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, 0.95);
        cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, 0.95);
        cairo_set_source(cr, gradient);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(gradient);
        setColour(cr, shade(base, 0.45));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        if (w >= 12 && h >= 12) {
            caption(cr, text, w / 2, h / 2, w * 0.86, std::min(h * 0.45, 22.0), { 1, 1, 1, 1 });
        }
    };
    return picture;
}

} // namespace assets
