#pragma once
// The result generator: the seven computer opponents of a discipline, the ranking of the player among
// them and the personal-best call.

#include <array>
#include <string>
#include <vector>

#include "shell/gamePart.h"
#include "shell/results.h"

namespace shell {
class Game;
}

namespace frontend {

// Lower is better ("asc", times) or higher is better ("desc", distances and heights).
enum class SortOrder { asc, desc };

// One competitor's row: the name ("You" for the player) and the entries after it.
struct ResultsRow {
    std::string name;
    // Timed disciplines and high jump: the one result. Long jump and javelin: attempts 1 to 3, then the
    // best after attempts 1, 2 and 3.
    std::vector<double> values;

    // Entry k counted as in a list whose entry 1 is the name (entry 2 is the first value); 0 when unset.
    double entry(int k) const;
};

using RankedList = std::vector<ResultsRow>;

// What the results screen gets: the eight rows best first, and whether the result was a new personal best.
struct RankedResults {
    RankedList ranked;
    bool newPersonalBest = false;
};

// Disciplines measured in time (1 to 4 and 8); the others are distances and heights.
bool isTimed(int discipline);
// Long jump and javelin, the disciplines of three attempts.
bool isAttemptDiscipline(int discipline);
// A number written with a printf format ("%.3f", "%.2f").
std::string formatValue(const char* format, double value);
// A value in the stored unit as the player reads it: seconds "%.3f" of milliseconds for the timed
// disciplines, metres "%.2f" of centimetres for the others.
std::string formatStored(int discipline, double value);

class ResultGenerator : public shell::GamePart {
public:
    explicit ResultGenerator(shell::Game& game);

    // Ranks the player's result among the opponents and offers it to the personal-best rule.
    RankedResults getResults(int discipline, const shell::ResultList& results);

    // Ranks two-entry rows on their result.
    static RankedList sortSingleResult(SortOrder order, const std::vector<ResultsRow>& opponents,
                                       const ResultsRow& player);
    // Ranks attempt rows on the best after the attempts made (entry 5, 6 or 7; 7 for any other count).
    static RankedList sortResults(SortOrder order, const std::vector<ResultsRow>& opponents,
                                  const ResultsRow& player, int attempts);

    // Opponent names indexed by Discipline number (entry 0 unused), strongest first.
    std::array<std::vector<std::string>, 9> players;
    // The step of opponent i in every formula: entry i - 1 is i.
    std::vector<int> skills;
    // The current opponents' rows, kept across the attempts of a competition.
    std::vector<ResultsRow> results;

private:
    // Draws the seven opponents of a discipline anew into results.
    void generateOpponents(int discipline);
    // One opponent value of a discipline from a fresh random draw.
    double opponentValue(int discipline, int i);

    shell::Game& game_;
    int resultsDiscipline_ = 0;
};

}  // namespace frontend
