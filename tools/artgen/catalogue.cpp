// Every picture, sheet frame and sound the game asks for by name, each with what draws or makes it. A new
// name is one line here: its file name (with "{T}" for each Theme), its size in points and its painter.

#include <algorithm>
#include <cctype>

#include "catalogue.h"

namespace artgen {

// Builds a fresh list on each call. A row holds the name, the width and height in points, the
// painter and, where given, the twin flag. The calls in the last column only make painters;
// drawing happens when one is later run with a Canvas and a Piece. A row with "{T}" counts once
// per Theme, so with its twin the sky row alone stands for six pictures.
std::vector<PictureEntry> pictureCatalogue() {
    // These fills belong to the button rows of this function. Several are shared, so a change
    // spreads: blue and green each colour three buttons, orange and purple two each, and teal only
    // one.
    const Color blue = rgb(40, 120, 220), teal = rgb(20, 150, 150), purple = rgb(130, 80, 200);
    // The lower-case names are not the shared constants: this green is 40, 160, 70, while kGreen,
    // used for the rhythm frames, is the brighter 40, 200, 70. Swapping one for the other changes
    // the look.
    const Color orange = rgb(235, 120, 30), green = rgb(40, 160, 70), red = rgb(210, 50, 50), grey = rgb(90, 96, 110);
    const Color steel = rgb(50, 100, 170);
    // The name is the key the game asks by, so its spelling, spaces and endings such as "(1)" or
    // "Rythm" must stay exactly as they are. Rows without a last field get a twin by default; the
    // three masks and the eight achievement icons turn it off and exist at one size only. Pictures
    // that form a set, such as the Back, Middle and Front of a gauge, share one size, so keep
    // their sizes equal when changing one.
    return {
        // name                                                size        painter
        {"GUI - Button - Back.png",                            35, 40,     button("Back", Icon::Back, steel)},
        {"GUI - Button - Retry.png",                           35, 40,     button("Retry", Icon::Retry, orange)},
        {"GUI - Button - Next Attempt.png",                    35, 40,     button("Next Attempt", Icon::Next, green)},
        {"GUI - Button - Play.png",                            95, 40,     button("Play", Icon::Play, green)},
        {"GUI - Button - More-Games.png",                      95, 40,     button("More Games", Icon::None, purple)},
        {"GUI - Button - Facebook.png",                        35, 40,     button("Social", Icon::Bubbles, blue)},
        {"GUI - Button - Twitter.png",                         35, 40,     button("News", Icon::Megaphone, teal)},
        {"GUI - Button - Rate.png",                            35, 40,     button("Rate", Icon::Star, orange)},
        {"GUI - Button - Sound On Off.png",                    35, 40,     button("Sound", Icon::Speaker, grey)},
        {"GUI - Button - Achievements.png",                    35, 40,     button("Awards", Icon::Trophy, purple)},
        {"GUI - Button - Leaderboards.png",                    35, 40,     button("Scores", Icon::Podium, blue)},
        {"GUI - Button - High Jump - Up (1).png",              95, 40,     button("Higher", Icon::Plus, green)},
        {"GUI - Button - High Jump - Down (1).png",            95, 40,     button("Lower", Icon::Minus, red)},
        {"GUI - Button - High Jump - OK (1).png",              55, 40,     button("OK", Icon::None, blue)},
        {"GUI - Button - High Jump - Info.png",                95, 40,     heightDisplay()},
        {"GUI - HowTo Screen.png",                             480, 320,   howToScreen()},
        {"GUI - ZZZ - Finger FX1.png",                         70, 70,     fingerGlow()},
        {"GUI - ZZZ - Finger.png",                             70, 130,    finger()},
        {"100m_help.png",                                      240, 160,   helpImage("sprint")},
        {"200m_help.png",                                      240, 160,   helpImage("sprint")},
        {"400m_help.png",                                      240, 160,   helpImage("stamina")},
        {"hurdles_help.png",                                   240, 160,   helpImage("hurdles")},
        {"longjump_help.png",                                  240, 160,   helpImage("jump")},
        {"javelin_help.png",                                   240, 160,   helpImage("throw")},
        {"highjump_help.png",                                  240, 160,   helpImage("marks")},
        {"swimming_help.png",                                  240, 160,   helpImage("strokes")},
        {"GUI - Fault.png",                                    70, 73,     faultSign()},
        {"speedbar_mask.png",                                  210, 20,    mask(), false},
        {"stamina_mask.png",                                   105, 16,    mask(), false},
        {"javelin_mask.png",                                   25, 107,    mask(), false},
        {"GUI - Timer - Art (Javelin).png",                    118, 45,    clockBackdrop(true)},
        {"GUI - Angle - Long Jump (Back).png",                 25, 107,    angleGauge(0, 58)},
        {"GUI - Angle - Long Jump (Middle).png",               25, 107,    angleGauge(1, 58)},
        {"GUI - Angle - Long Jump (Front).png",                25, 107,    angleGauge(2, 58)},
        {"GUI - Angle - Javelin (Back).png",                   25, 107,    angleGauge(0, 36)},
        {"GUI - Angle - Javelin (Middle).png",                 25, 107,    angleGauge(1, 36)},
        {"GUI - Angle - Javelin (Front).png",                  25, 107,    angleGauge(2, 36)},
        {"GUI - Rythm - Back.png",                             310, 50,    rhythmBar(0)},
        {"GUI - Rythm - Bar.png",                              310, 50,    rhythmBar(1)},
        {"GUI - Rythm - Front.png",                            310, 50,    rhythmBar(2)},
        {"GUI - Result Screen.png",                            480, 320,   resultScreen()},
        {"GUI - Personal Best (4).png",                        70, 100,    personalBest()},
        {"Screen - Title - Background.png",                    480, 320,   titleBackground()},
        {"Screen - Title - Footer.png",                        480, 320,   titleFooter()},
        {"Screen - Title - Title (Back).png",                  140, 120,   titleEmblem()},
        {"Screen - Title - Title (Font).png",                  280, 36,    titleLettering()},
        {"Screen - Title - halvLogo.png",                      34, 34,     makerLogo()},
        {"GUI - Selection Screen - Background (1).png",        480, 320,   selectionBackground()},
        {"GUI - Selection Screen - Coming Soon (Back).png",    98, 98,     comingSoon()},
        {"Game - Back05 {T}.png",                              480, 30,    sky()},
        {"Game - Back04 {T}.png",                              480, 80,    stands(false)},
        {"Game - Back03 {T}.png",                              480, 46,    wall(false)},
        {"Game - Back02 {T}.png",                              480, 260,   track("")},
        {"Game - Back01 {T}.png",                              480, 60,    ground(false)},
        {"Game - Back02 {T} - Lane01.png",                     480, 260,   track("Lane01")},
        {"Game - Back02 {T} - Long Jump01.png",                480, 260,   track("Long Jump01")},
        {"Game - Back02 {T} - Long Jump02.png",                480, 260,   track("Long Jump02")},
        {"Game - Back02 {T} - Javelin01.png",                  480, 260,   track("Javelin01")},
        {"Game - Back02 {T} - Javelin02-Loop.png",             480, 260,   track("Javelin02-Loop")},
        {"Game - Back02 {T} - HighJump01.png",                 480, 260,   track("HighJump01")},
        {"Game - Back02 {T} - HighJump02 (Bar Support).png",   90, 90,     barSupport()},
        {"Game - Back02 {T} - HighJump03 (Bar).png",           90, 90,     bar()},
        {"Game - Back02 {T} - HighJump04 (Bar Support Depth).png", 39, 260, frontPost()},
        {"Game - Back04 {T} - Swimming Pool.png",              480, 80,    stands(true)},
        {"Game - Back03 {T} - Swimming Pool.png",              480, 28,    wall(true)},
        {"Game - Back01 {T} - Swimming Pool.png",              480, 28,    ground(true)},
        {"Game - Back02 {T} - Swimming Pool (01-Start).png",   480, 292,   pool(1, false)},
        {"Game - Back02 {T} - Swimming Pool (02-Loop).png",    480, 292,   pool(2, false)},
        {"Game - Back02 {T} - Swimming Pool (03-End).png",     480, 292,   pool(3, false)},
        {"Game - Back02 {T} - Swimming Pool (Frontground) (01-Start).png", 480, 292, pool(1, true)},
        {"Game - Back02 {T} - Swimming Pool (Frontground) (02-Loop).png",  480, 292, pool(2, true)},
        {"Game - Back02 {T} - Swimming Pool (Frontground) (03-End).png",   480, 292, pool(3, true)},
        {"Icon - Achievements - 100M (512x512).png",           512, 512,   achievementIcon(Event::Sprint, "100m"), false},
        {"Icon - Achievements - 200M (512x512).png",           512, 512,   achievementIcon(Event::Sprint, "200m"), false},
        {"Icon - Achievements - 400M (512x512).png",           512, 512,   achievementIcon(Event::Sprint, "400m"), false},
        {"Icon - Achievements - Hurdles (512x512).png",        512, 512,   achievementIcon(Event::Hurdles, "110m Hurdles"), false},
        {"Icon - Achievements - Long Jump (512x512).png",      512, 512,   achievementIcon(Event::LongJump, "Long Jump"), false},
        {"Icon - Achievements - Javelin (512x512).png",        512, 512,   achievementIcon(Event::Javelin, "Javelin"), false},
        {"Icon - Achievements - High Jump (512x512).png",      512, 512,   achievementIcon(Event::HighJump, "High Jump"), false},
        {"Icon - Achievements - Swimming (512x512).png",       512, 512,   achievementIcon(Event::Swimming, "50m Crawl"), false},
    };
}

// Rows give no size, because the box comes with each Piece from the sheet data. Since the longest
// fitting prefix wins, the order of the rows does not decide: "GUI - Speed - Bar (Locked)" beats
// "GUI - Speed - Bar" wherever it stands. Short prefixes serve as fallbacks, so adding a longer
// one takes those frames away from the shorter row. Keep each prefix unique, as length cannot
// choose between two equal ones.
std::vector<FrameEntry> frameCatalogue() {
    // The common start of the twenty selection screen rows. It ends in a space, so the text added
    // to it must not begin with one, or no frame name would fit. It is a std::string because two
    // plain literals cannot be joined with +.
    const std::string tile = "GUI - Selection Screen - ";
    // The common start of the thirteen rhythm rows, spelt "Rythm" as in the sheet names. In those
    // rows the painter's second argument follows the ending: 1 for (Start), 2 for (Bar), 3 for
    // (End) and 0 for the bare colour. The bare colour is also a prefix of the others, so it
    // paints only what they do not take.
    const std::string rhythm = "GUI - Rythm - Button ";
    // Kept in a variable because the athlete frames are still to be added. Watch the broad rows:
    // "Game - Back02 {T} - " gives a distance board to any frame of that layer which the Hurdle,
    // Countdown and Javelin rows do not claim, and "GUI - Timer - " does the same with digits for
    // whatever is not Art. A new kind of frame under either start needs its own longer row, or it
    // is silently painted as one of these.
    std::vector<FrameEntry> frames = {
        // frame name prefix                                      painter
        {"GUI - Ready Set Go",                                    startLight()},
        {"GUI - Speed - Back",                                    speedMeter(0)},
        {"GUI - Speed - Bar (Locked)",                            speedMeter(2)},
        {"GUI - Speed - Bar",                                     speedMeter(1)},
        {"GUI - Speed - Front",                                   speedMeter(3)},
        {"GUI - Stamina - Back",                                  staminaMeter(0)},
        {"GUI - Stamina - Bar",                                   staminaMeter(1)},
        {"GUI - Stamina - Front",                                 staminaMeter(3)},
        {"GUI - Timer - Art (Small Shadow Bottom)",               clockBackdrop(true)},
        {"GUI - Timer - Art",                                     clockBackdrop(false)},
        {"GUI - Timer - ",                                        clockDigit()},
        {"Game - Back01 {T} - Advert",                            advertBoard()},
        {"Game - Back03 {T} - Advert",                            advertBoard()},
        {"Game - Back02 {T} - Hurdle",                            hurdle()},
        {"Game - Back02 {T} - Countdown",                         countdownSign()},
        {"Game - Back02 {T} - Javelin - ",                        javelinSign()},
        {"Game - Back02 {T} - ",                                  distanceBoard()},
        {"Game - Back02 (01-02-03-All) - Line",                   trackLine()},
        {"Game - Back02 (01-02-03) - Javelin - Line",             javelinLine()},
        {"Char - Javelin {T}",                                    javelinItem()},
        {tile + "Discipline 100m (Back)",                         tileBack("100m", rgb(40, 120, 220))},
        {tile + "Discipline 200m (Back)",                         tileBack("200m", rgb(30, 160, 200))},
        {tile + "Discipline 300m (Back)",                         tileBack("300m", rgb(60, 110, 180))},
        {tile + "Discipline 400m (Back)",                         tileBack("400m", rgb(90, 80, 200))},
        {tile + "Discipline Hurdles (Back)",                      tileBack("110m Hurdles", rgb(220, 110, 30))},
        {tile + "Discipline Long Jump (Back)",                    tileBack("Long Jump", rgb(200, 160, 40))},
        {tile + "Discipline Javelin (Back)",                      tileBack("Javelin", rgb(60, 160, 70))},
        {tile + "Discipline High Jump (Back)",                    tileBack("High Jump", rgb(200, 60, 90))},
        {tile + "Discipline Swimming (Back)",                     tileBack("50m Crawl", rgb(20, 150, 170))},
        {tile + "Discipline 100m-400m (Front)",                   tileFront(Event::Sprint)},
        {tile + "Discipline Hurdles (Front)",                     tileFront(Event::Hurdles)},
        {tile + "Discipline Long Jump (Front)",                   tileFront(Event::LongJump)},
        {tile + "Discipline Javelin (Front)",                     tileFront(Event::Javelin)},
        {tile + "Discipline High Jump (Front)",                   tileFront(Event::HighJump)},
        {tile + "Discipline Swimming (Front)",                    tileFront(Event::Swimming)},
        {tile + "Icon Border (Bronze)",                           tileBorder(kBronze, false)},
        {tile + "Icon Border (Gold)",                             tileBorder(kGold, false)},
        {tile + "Icon Border (Silver)",                           tileBorder(kSilver, false)},
        {tile + "Icon Border (Normal)",                           tileBorder(rgb(235, 238, 245), false)},
        {tile + "Icon Border (Locked)",                           tileBorder(rgb(110, 112, 120), true)},
        {rhythm + "Grey (Start)",                                 rhythmMark(kGrey, 1)},
        {rhythm + "Grey (Bar)",                                   rhythmMark(kGrey, 2)},
        {rhythm + "Grey (End)",                                   rhythmMark(kGrey, 3)},
        {rhythm + "Grey",                                         rhythmMark(kGrey, 0)},
        {rhythm + "Green (Start)",                                rhythmFlash(kGreen, 1)},
        {rhythm + "Green (End)",                                  rhythmFlash(kGreen, 3)},
        {rhythm + "Green",                                        rhythmFlash(kGreen, 0)},
        {rhythm + "Orange (Start)",                               rhythmFlash(kOrange, 1)},
        {rhythm + "Orange (End)",                                 rhythmFlash(kOrange, 3)},
        {rhythm + "Orange",                                       rhythmFlash(kOrange, 0)},
        {rhythm + "Red (Start)",                                  rhythmFlash(kRed, 1)},
        {rhythm + "Red (End)",                                    rhythmFlash(kRed, 3)},
        {rhythm + "Red",                                          rhythmFlash(kRed, 0)},
        {"Screen - Splash - ",                                    logoDog()},
    };
    // Adds the athletes' entries to the same list, where they compete by prefix length like the
    // rest. Each entry is moved out to save copying its name and painter, so athleteFrames() has
    // to hand over a list made for this call, not one it keeps.
    for (auto& f : athleteFrames()) frames.push_back(std::move(f));
    return frames;
}

// Each row pairs a file name with a function that makes the samples once it is called with a
// sample rate, so no sound is computed here. The name includes the extension the game asks for,
// .mp3 for the three tunes and .wav for the other twelve; a Synth returns bare samples and knows
// nothing of the file format.
std::vector<SoundEntry> soundCatalogue() {
    // Rows that use the same maker differ only in its arguments: Gold, SilverBronze and PB are all
    // cheer(), with 2.5 and 1.0, 1.8 and 0.6, and 1.4 and 0.8. To vary one sound, change its row;
    // changing the maker alters every row that calls it.
    return {
        // file                                              sound
        {"SFX - Voice - Ready.wav",                          beep(440, 0.3)},
        {"SFX - Voice - Set.wav",                            beep(660, 0.3)},
        {"SFX - Voice - Go.wav",                             beep(990, 0.55)},
        {"SFX - Crowd - Normal.wav",                         crowd(4.0)},
        {"SFX - Crowd - Angry.wav",                          buzz(0.9)},
        {"SFX - Crowd - Gold.wav",                           cheer(2.5, 1.0)},
        {"SFX - Crowd - SilverBronze.wav",                   cheer(1.8, 0.6)},
        {"SFX - Crowd - PB.wav",                             cheer(1.4, 0.8)},
        {"SFX - Char - Jump and Javelin Throw.wav",          thump(180, 0.25)},
        {"SFX - Char - Long Jump and High Jump Land.wav",    thump(90, 0.35)},
        {"Bark01.wav",                                       bark(520)},
        {"Bark02.wav",                                       bark(430)},
        {"Title Screen.mp3",                                 tune(0, 8.0)},
        {"Stage Select.mp3",                                 tune(1, 8.0)},
        {"Result Screen.mp3",                                tune(2, 8.0)},
    };
}

// The Theme a name carries, by its text.
int themeOf(const std::string& name) {
    // The count must agree with kThemes and with the three rows in palette(), since the index
    // returned here picks the row there. When a name holds the text of two Themes, the one that
    // comes first in kThemes wins, whatever their places in the name.
    for (int t = 0; t < 3; ++t) {
        // Looks anywhere in the name and minds upper and lower case, so a Theme is found in the
        // middle, as in the lane pictures, as well as just before ".png".
        if (name.find(kThemes[t]) != std::string::npos) return t;
    }
    // The same 0 stands for the first Theme, so a caller cannot tell "none" from it. A picture
    // without a Theme therefore takes the first Theme's colours if its painter asks palette() by
    // this number.
    return 0;
}

// The last run of digits before ".png" and an optional "M" (frame number, metres, digit, board).
int numberOf(const std::string& name) {
    // Searches from the back, so the extension is cut at its last occurrence and the scan starts
    // right before it.
    std::size_t end = name.rfind(".png");
    // A name without the extension is read to its very end, so frame names work with or without
    // ".png".
    if (end == std::string::npos) end = name.size();
    // Steps back over everything that is not a digit, not just an "M", so a closing bracket or a
    // word is passed too. A name with no figure at its end therefore yields an earlier one: "Game
    // - Back02 {T} - HighJump03 (Bar).png" gives 3. A twin's "(960x640)" would give 640, so pass
    // the low-resolution name. The check for i above 0 comes first because name[i - 1] would
    // otherwise reach before the start.
    std::size_t i = end;
    while (i > 0 && !std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    // Marks the place just after the last digit, while i goes on back to the first one. For
    // "100M.png" the extension starts at 4, last becomes 3 and i ends at 0, so the three
    // characters "100" are read.
    std::size_t last = i;
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    // With no digit at all, i and last are both 0 and the result is 0, which a real figure of 0
    // also gives. Leading zeros are harmless, as "03" is read as 3, but std::stoi throws when the
    // run of digits does not fit an int.
    return last > i ? std::stoi(name.substr(i, last - i)) : 0;
}

// Day: a blue sky, a red track and a blue kit; Evening: a sunset and a red kit; Night: floodlights and green.
const Palette& palette(int theme) {
    // Built once, on the first call, and kept until the program ends, so the references handed out
    // stay valid and can be held. Values are matched to the fields of Palette by position alone:
    // eleven for the scenery, five for the athlete and two for the boards. Leaving one out still
    // compiles, but shifts every later colour by one and leaves boardText transparent. A new field
    // needs a value at the same place in all three rows.
    static const Palette kPalettes[3] = {
        {rgb(70, 150, 230), rgb(175, 215, 250), rgb(120, 130, 150), rgb(230, 200, 170), rgb(40, 110, 60),
         rgb(200, 80, 60), rgb(250, 250, 245), rgb(95, 175, 70), rgb(70, 140, 55), rgb(80, 180, 230), rgb(30, 110, 190),
         rgb(30, 100, 210), rgb(245, 245, 245), rgb(235, 185, 145), rgb(70, 45, 30), rgb(240, 240, 240),
         rgb(250, 250, 250), rgb(30, 60, 140)},
        {rgb(110, 80, 160), rgb(255, 175, 110), rgb(115, 100, 120), rgb(240, 180, 140), rgb(70, 80, 60),
         rgb(180, 75, 60), rgb(255, 240, 225), rgb(95, 150, 70), rgb(70, 120, 55), rgb(70, 150, 200), rgb(35, 90, 160),
         rgb(215, 50, 45), rgb(30, 40, 90), rgb(225, 170, 130), rgb(40, 30, 25), rgb(250, 210, 60),
         rgb(255, 235, 200), rgb(150, 60, 30)},
        {rgb(10, 15, 45), rgb(40, 55, 105), rgb(60, 65, 90), rgb(150, 150, 190), rgb(30, 50, 45),
         rgb(150, 65, 60), rgb(235, 240, 255), rgb(45, 120, 65), rgb(30, 90, 50), rgb(40, 110, 170), rgb(15, 55, 110),
         rgb(40, 180, 90), rgb(25, 25, 30), rgb(225, 175, 135), rgb(20, 20, 20), rgb(255, 120, 40),
         rgb(40, 45, 70), rgb(255, 230, 120)},
    };
    // An index outside 0 to 2, such as -1 or 3, falls back to the first row instead of reading
    // past the table.
    return kPalettes[theme < 0 || theme > 2 ? 0 : theme];
}

// A dark line, a little thicker on larger pictures.
Stroke outline(double height) { return Stroke{kInk, std::clamp(height / 40.0, 0.8, 2.5)}; }

}  // namespace artgen
