#pragma once
// The painters and sound makers that the catalogue names, by the file that holds them.

#include <string>

#include "artgen.h"
#include "figure.h"

namespace artgen {

// poses.cpp: the athlete's animation frames, and single poses for the pictograms.
std::vector<FrameEntry> athleteFrames();
Pose runningPose(int frame);
Pose hurdlingPose();
Pose longJumpPose();
Pose highJumpPose();
Pose throwingPose();
Pose swimmingPose();

// The discipline pictograms, drawn in one colour into an area.
enum class Event { Sprint, Hurdles, LongJump, Javelin, HighJump, Swimming };
void drawPictogram(Canvas& c, Event event, const Area& into, Color body);

// pieces.cpp: sheet frames other than the athlete's.
Painter startLight();          // three lamps lit red, orange or green by frame
Painter speedMeter(int part);  // 0 back, 1 bar, 2 locked bar, 3 front
Painter staminaMeter(int part);
Painter clockBackdrop(bool shadow);
Painter clockDigit();          // the figure in the frame's name; "Punkt" is the point
Painter advertBoard();
Painter distanceBoard();       // the metres in the frame's name
Painter countdownSign();
Painter hurdle();
Painter trackLine();
Painter javelinLine();
Painter javelinSign();
Painter javelinItem();
Painter tileBack(const std::string& title, Color color);
Painter tileFront(Event event);
Painter tileBorder(Color color, bool locked);
Painter rhythmMark(Color color, int shape);  // shape: 0 round, 1 long mark's start, 2 its bar, 3 its end
Painter rhythmFlash(Color color, int shape);
Painter logoDog();

// pictures.cpp: whole pictures.
enum class Icon { None, Back, Retry, Next, Play, Star, Speaker, Trophy, Podium, Bubbles, Megaphone, Plus, Minus };
Painter button(const std::string& label, Icon icon, Color color);
Painter heightDisplay();
Painter howToScreen();
Painter fingerGlow();
Painter finger();
Painter helpImage(const std::string& kind);
Painter faultSign();
Painter mask();
Painter angleGauge(int part, double idealFromTop);
Painter rhythmBar(int part);
Painter resultScreen();
Painter personalBest();
Painter titleBackground();
Painter titleFooter();
Painter titleEmblem();
Painter titleLettering();
Painter makerLogo();
Painter selectionBackground();
Painter comingSoon();
Painter achievementIcon(Event event, const std::string& title);

// scenery.cpp: the Themes' skies, stands, tracks, field events and pool.
Painter sky();
Painter stands(bool pool);
Painter wall(bool pool);
Painter track(const std::string& kind);  // "" the sprint track, "Lane01", "Long Jump01", ...
Painter ground(bool pool);
Painter barSupport();
Painter bar();
Painter frontPost();
Painter pool(int part, bool front);  // part: 1 start, 2 loop, 3 end

// sounds.cpp: the sounds.
Synth beep(double hz, double seconds);      // a voice cue: a clean tone with a soft start and end
Synth crowd(double seconds);                // a murmur that loops without a seam
Synth cheer(double seconds, double level);  // a crowd rising and falling, brighter with a higher level
Synth buzz(double seconds);                 // the false start's low rasp
Synth thump(double hz, double seconds);     // a body hitting the ground or leaving it
Synth bark(double hz);
Synth tune(int which, double seconds);      // a short loop of melody, bass and beat

}  // namespace artgen
