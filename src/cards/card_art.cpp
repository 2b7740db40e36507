/*
 * Draws the cards with canvas shapes and text glyphs and keeps each finished sprite under a name.
 * The public functions check their arguments, settle the colour, and pass a name and a painter to
 * one shared cache, which makes the sprite only if the name is new. Painters work from back to
 * front, starting with the same paper base. The colour scheme is a single setting for the whole
 * program, read when a face is asked for, so it must be set before that.
 */
#include "cards/card_art.h"

#include <array>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

namespace casino::card_art {

namespace {

constexpr float kWidth = static_cast<float>(CARD_WIDTH);
constexpr float kHeight = static_cast<float>(CARD_HEIGHT);

constexpr Color kRed = Color::Rgb255(206, 18, 38);
constexpr Color kBlack = Color::Rgb255(22, 22, 30);
constexpr Color kGold = Color::Rgb255(222, 178, 52);
constexpr Color kPaperTop = Color::Rgb255(255, 255, 255);
constexpr Color kPaperBottom = Color::Rgb255(238, 236, 228);
constexpr Color kEdge = Color::Rgb255(150, 150, 158);

// In the order of the suit numbers, so suit 1 is at index 0; the ranks below follow the same rule.
constexpr std::array<std::string_view, 4> kSuitGlyphs{"\u2660", "\u2665", "\u2666", "\u2663"};
constexpr std::array<std::string_view, 13> kRankTexts{"A", "2", "3", "4", "5", "6", "7",
                                                      "8", "9", "10", "J", "Q", "K"};
// The court cards carry the chess piece of their rank above the suit.
constexpr std::array<std::string_view, 3> kCourtGlyphs{"\u265E", "\u265B", "\u265A"};

bool ValidSuit(int suit) { return suit >= SUIT_SPADES && suit <= SUIT_CLUBS; }
bool ValidRank(int rank) { return rank >= 1 && rank <= 13; }

constexpr Color kBlue = Color::Rgb255(20, 84, 210);
constexpr Color kGreen = Color::Rgb255(16, 140, 52);

// Returns a reference so that the setter and the readers share the one static flag.
bool& FourColours() {
    static bool fourColours = false;
    return fourColours;
}

// Spades fall to the default case in the four-colour deck, so only the other three suits are
// listed.
Color SuitColor(int suit, bool fourColours) {
    if (fourColours) {
        switch (suit) {
        case SUIT_HEARTS: return kRed;
        case SUIT_DIAMONDS: return kBlue;
        case SUIT_CLUBS: return kGreen;
        default: return kBlack;
        }
    }
    return IsRedSuit(suit) ? kRed : kBlack;
}

// The name of a face's sprite, apart for each colour scheme.
std::string FaceName(std::string_view kind, int suit, int rank) {
    // The king of hearts is "card-face-2-13" in the plain deck and "card-face-4c-2-13" in the
    // four-colour one, so switching schemes never brings back a face in the wrong colours.
    return fmt::format("card-{}{}-{}-{}", kind, FourColours() ? "-4c" : "", suit, rank);
}

// The shared sprite of that name, made with `make` the first time.
// The art is made once per name and shared by every view and scene that shows it.
std::unordered_map<std::string, Sprite>& Made() {
    static std::unordered_map<std::string, Sprite> made;
    return made;
}

template <typename Make>
Sprite Cached(const std::string& name, Make make) {
    // Looking up a new name inserts an empty sprite, which the test below then fills. For a known
    // name `make` is ignored, so the name must tell apart everything that changes the drawing.
    Sprite& slot = Made()[name];
    if (!slot) {
        slot = MakeSprite(name, CARD_WIDTH, CARD_HEIGHT, make);
        SpriteLibrary::Register(slot);
    }
    return slot;
}

void Paper(Canvas& canvas) {
    // A translucent black shape fills the whole canvas and shows as a soft rim round the paper,
    // which is inset by 3. The paper's radius is 3 smaller too (23 against 26), which keeps the
    // corners parallel.
    canvas.FillRoundedRect(0, 0, kWidth, kHeight, 26, Color::Rgb255(0, 0, 0, 90));
    canvas.FillRoundedRectGradient(3, 3, kWidth - 6, kHeight - 6, 23, kPaperTop, kPaperBottom);
    canvas.StrokeRoundedRect(3, 3, kWidth - 6, kHeight - 6, 23, 2.5F, kEdge);
}

// The rank and suit in the top-left corner, and again (suit above rank, as if the card
// were turned round) in the bottom-right corner.
// The two-digit "10" is set smaller and a little further in, so that its first digit
// keeps the same margin from the edge as a single letter does.
void Indices(Canvas& canvas, std::string_view rank, int suit, Color color) {
    // The size counts bytes, which works because the rank texts are plain ASCII and only "10" has
    // more than one.
    const bool wide = rank.size() > 1;
    const float rankSize = wide ? 60.0F : 84.0F;
    const float column = wide ? 58.0F : 50.0F;
    canvas.Glyphs(rank, column, 60, rankSize, color, FontWeight::Bold);
    canvas.Glyphs(SuitGlyph(suit), 50, 128, 58, color);
    // Both lower marks sit at the upper ones' positions mirrored through the card's centre: (50,
    // 128) becomes (250, 292).
    canvas.Glyphs(SuitGlyph(suit), kWidth - 50, kHeight - 128, 58, color);
    canvas.Glyphs(rank, kWidth - column, kHeight - 60, rankSize, color, FontWeight::Bold);
}

void CourtPanel(Canvas& canvas, int suit, int rank, Color color) {
    const Color top = IsRedSuit(suit) ? Color::Rgb255(255, 236, 232) : Color::Rgb255(228, 236, 250);
    const Color bottom = IsRedSuit(suit) ? Color::Rgb255(250, 206, 196) : Color::Rgb255(196, 212, 238);
    // Centred on the card: 88 is left free on either side for the indices, and 34 above and below.
    canvas.FillRoundedRectGradient(88, 34, 124, 352, 14, top, bottom);
    canvas.StrokeRoundedRect(88, 34, 124, 352, 14, 4, kGold);
    canvas.StrokeRoundedRect(96, 42, 108, 336, 9, 1.5F, color.WithAlpha(0.5F));
    // Needs a rank of 11 to 13, giving index 0 to 2. DrawFace sends only ranks from 11 up, and
    // Face has already refused those above 13.
    canvas.Glyphs(kCourtGlyphs[static_cast<std::size_t>(rank - 11)], 150, 150, 104, color);
    canvas.Glyphs(SuitGlyph(suit), 150, 282, 96, color);
}

void DrawFace(Canvas& canvas, int suit, int rank, Color color) {
    Paper(canvas);
    Indices(canvas, RankText(rank), suit, color);
    // Number cards show one large suit glyph instead of a pip for each point; the ace gets a
    // bigger one on a faint disc.
    if (rank >= 11) {
        CourtPanel(canvas, suit, rank, color);
    } else if (rank == 1) {
        canvas.FillCircle(150, 214, 92, color.WithAlpha(0.07F));
        canvas.Glyphs(SuitGlyph(suit), 150, 214, 210, color);
    } else {
        canvas.Glyphs(SuitGlyph(suit), 150, 214, 168, color);
    }
}

void DrawWildDeuce(Canvas& canvas, int suit, Color color) {
    Paper(canvas);
    canvas.FillRoundedRectGradient(12, 12, kWidth - 24, kHeight - 24, 16, Color::Rgb255(255, 240, 168),
                                   Color::Rgb255(246, 196, 58));
    canvas.StrokeRoundedRect(12, 12, kWidth - 24, kHeight - 24, 16, 3, Color::Rgb255(176, 120, 20));
    // Drawn after the gold field, which would otherwise cover the indices.
    Indices(canvas, "2", suit, color);
    // The band sits above the middle so that the HELD sign over the lower part of a held
    // card never hides it.
    canvas.Glyphs(SuitGlyph(suit), 158, 112, 116, color);
    canvas.FillRoundedRect(30, 184, kWidth - 60, 82, 18, Color::Rgb255(96, 24, 140));
    canvas.StrokeRoundedRect(30, 184, kWidth - 60, 82, 18, 3, Color::White());
    canvas.Glyphs("WILD", 150, 225, 60, Color::White(), FontWeight::Bold);
}

void DrawJoker(Canvas& canvas) {
    const Color purple = Color::Rgb255(110, 28, 150);
    Paper(canvas);
    constexpr std::array<std::string_view, 5> kLetters{"J", "O", "K", "E", "R"};
    // The left column reads downwards from y 48 to 192. The right one takes the letters in reverse
    // from 228 to 372, so it reads upwards from the bottom and its J at 372 mirrors the left J at
    // 48.
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        const float step = 36.0F * static_cast<float>(i);
        canvas.Glyphs(kLetters[i], 36, 48 + step, 32, purple, FontWeight::Bold);
        canvas.Glyphs(kLetters[kLetters.size() - 1 - i], kWidth - 36, kHeight - 192 + step, 32, purple,
                      FontWeight::Bold);
    }
    canvas.FillRoundedRectGradient(70, 56, 160, 308, 18, Color::Rgb255(150, 48, 196), Color::Rgb255(64, 12, 104));
    canvas.StrokeRoundedRect(70, 56, 160, 308, 18, 4, kGold);
    // The halo fades to the same colour at zero alpha, so it has no visible edge on the purple
    // panel.
    canvas.FillCircleGradient(150, 170, 74, Color::Rgb255(255, 250, 210, 120), Color::Rgb255(255, 250, 210, 0));
    canvas.Glyphs("\u2605", 150, 170, 150, Color::Rgb255(255, 214, 64));
    canvas.Glyphs("JOKER", 150, 292, 40, Color::White(), FontWeight::Bold);
    canvas.Glyphs("WILD", 150, 334, 26, Color::Rgb255(255, 214, 64), FontWeight::Bold);
}

void DrawBack(Canvas& canvas, BackStyle style) {
    const bool blue = style == BackStyle::Blue;
    const Color top = blue ? Color::Rgb255(36, 72, 186) : Color::Rgb255(196, 26, 46);
    const Color bottom = blue ? Color::Rgb255(12, 26, 96) : Color::Rgb255(104, 8, 22);
    Paper(canvas);
    canvas.FillRoundedRectGradient(16, 16, kWidth - 32, kHeight - 32, 14, top, bottom);
    // A lattice of small diamonds, kept inside the field.
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Odd rows move right by 16, about half the column step of 32.5, which staggers the
            // diamonds.
            const float x = 36.0F + static_cast<float>(column) * 32.5F + (row % 2 == 0 ? 0.0F : 16.0F);
            const float y = 36.0F + static_cast<float>(row) * 31.5F;
            // Drops the last column of the odd rows: its centre would be at 36 + 227.5 + 16 =
            // 279.5, past the limit of 268. In even rows it is at 263.5 and stays.
            if (x > kWidth - 32 || y > kHeight - 32) {
                continue;
            }
            const std::array<Vec2, 4> diamond{{{x, y - 11}, {x + 9, y}, {x, y + 11}, {x - 9, y}}};
            canvas.FillPolygon(diamond, Color::Rgb255(255, 255, 255, 46));
        }
    }
    canvas.StrokeRoundedRect(16, 16, kWidth - 32, kHeight - 32, 14, 4, kGold);
    canvas.StrokeRoundedRect(26, 26, kWidth - 52, kHeight - 52, 10, 1.5F, kGold.WithAlpha(0.6F));
    // The filled disc hides the lattice behind the spade, so it has to come after the diamonds.
    canvas.FillCircle(150, 210, 66, bottom);
    canvas.StrokeCircle(150, 210, 66, 4, kGold);
    canvas.StrokeCircle(150, 210, 56, 1.5F, kGold.WithAlpha(0.7F));
    canvas.Glyphs("\u2660", 150, 210, 78, kGold);
}

} // namespace

std::string_view SuitGlyph(int suit) { return ValidSuit(suit) ? kSuitGlyphs[static_cast<std::size_t>(suit - 1)] : ""; }

std::string_view RankText(int rank) { return ValidRank(rank) ? kRankTexts[static_cast<std::size_t>(rank - 1)] : ""; }

bool IsRedSuit(int suit) { return suit == SUIT_HEARTS || suit == SUIT_DIAMONDS; }

// Affects only faces asked for from now on; sprites already handed out keep their colours.
void SetFourColourDeck(bool fourColours) { FourColours() = fourColours; }

bool IsFourColourDeck() { return FourColours(); }

Sprite Face(int suit, int rank) {
    if (!ValidSuit(suit) || !ValidRank(rank)) {
        return {};
    }
    // The art is drawn when first shown, so the colour is fixed now.
    const Color color = SuitColor(suit, FourColours());
    // The painter captures by value because it can run after this call has returned.
    return Cached(FaceName("face", suit, rank),
                  [suit, rank, color](Canvas& canvas) { DrawFace(canvas, suit, rank, color); });
}

Sprite WildDeuce(int suit) {
    if (!ValidSuit(suit)) {
        return {};
    }
    const Color color = SuitColor(suit, FourColours());
    return Cached(FaceName("wild-deuce", suit, 2), [suit, color](Canvas& canvas) { DrawWildDeuce(canvas, suit, color); });
}

// Neither the joker nor the backs use suit colours, so their names leave out the colour scheme.
Sprite Joker() { return Cached("card-joker", [](Canvas& canvas) { DrawJoker(canvas); }); }

Sprite Back(BackStyle style) {
    return Cached(style == BackStyle::Blue ? "card-back-blue" : "card-back-red",
                  [style](Canvas& canvas) { DrawBack(canvas, style); });
}

} // namespace casino::card_art
