/*
 * Draws seven computer opponents for a discipline and ranks the player's result among them.
 * getResults leads the way: it reads the result form the discipline uses, converts stored
 * milliseconds or centimetres to the opponents' seconds or metres, sorts the rows and offers the
 * stored value to saveHighscore. Timed disciplines draw new opponents at each call, while attempt
 * disciplines and high jump can reuse the rows in results, so their outcome depends on earlier
 * calls.
 */
#include "frontend/resultGenerator.h"

#include <algorithm>
#include <cstdio>

#include "frontend/achievements.h"
#include "frontend/gameParts.h"
#include "shell/game.h"

namespace frontend {

namespace {

constexpr int kOpponents = 7;

// The opponents of every discipline, strongest first (index = Discipline number).
const std::array<std::vector<std::string>, 9> kPlayers = {{
    {},
    {"Darnell Okoro", "Marcus Velde", "Tobias Renner", "Kofi Mensabo", "Julian Strand", "Andre Castell",
     "Rafael Ibarro"},
    {"Leon Haverty", "Marcus Velde", "Samir Qadeen", "Kofi Mensabo", "Owen Tallack", "Nico Barrante",
     "Elias Fornby"},
    {"Victor Amsel", "Isaac Dembrow", "Leon Haverty", "Felix Ostrander", "Caleb Norquist", "Hugo Sarrazin",
     "Pavel Kordun"},
    {"Jonah Prewitt", "Mateo Valcour", "Ruben Atwell", "Dorian Kessel", "Ansel Whitby", "Lukas Brennig",
     "Omar Saleth"},
    {"Teodor Vance", "Yusuf Kalder", "Bram Oosting", "Emil Rautio", "Kwame Adjoran", "Silas Fenwick",
     "Dario Lentini"},
    {"Henrik Aasland", "Matti Kervinen", "Sven Torsby", "Janek Wolny", "Aldo Bertoni", "Gunnar Holte",
     "Piet Vermaas"},
    {"Ilya Sorokan", "Cedric Lamont", "Zoran Pelic", "Tomas Brezny", "Adrian Kolby", "Niall Corrigan",
     "Ezra Whitcomb"},
    {"Finn Marlowe", "Lars Edholm", "Milo Castaine", "Keiran Dufort", "Benoit Ravel", "Ivo Stankic",
     "Quentin Arles"},
}};

// The best of the first k values.
double bestOf(const std::vector<double>& values, std::size_t k) {
    // Starting from 0 makes an empty list, or one of zeros, give 0; a k beyond the list is cut to
    // its length.
    double best = 0;
    for (std::size_t a = 0; a < k && a < values.size(); ++a) best = std::max(best, values[a]);
    return best;
}

// An attempt row: the three attempts (0 for those not made) and the bests after each of them.
ResultsRow attemptRow(const std::string& name, const std::vector<double>& attempts) {
    ResultsRow row{name, std::vector<double>(6, 0.0)};
    const std::size_t made = std::min<std::size_t>(attempts.size(), 3);
    for (std::size_t a = 0; a < made; ++a) row.values[a] = attempts[a];
    // Slots 3 to 5 hold the running best: attempts 6.1, 7.2 and 6.8 give 6.1, 7.2 and 7.2. With
    // two attempts made, slots 2 and 5 stay 0.
    for (std::size_t a = 0; a < made; ++a) row.values[3 + a] = bestOf(attempts, a + 1);
    return row;
}

// All eight rows best first on one entry: the player ahead of opponents with an equal value, equal
// opponents in their stored order.
RankedList rank(SortOrder order, const std::vector<ResultsRow>& opponents, const ResultsRow& player, int entry) {
    RankedList rows;
    rows.reserve(opponents.size() + 1);
    // The player goes in first because the stable sort keeps equal rows in insertion order, which
    // is what puts the player ahead on a tie.
    rows.push_back(player);
    rows.insert(rows.end(), opponents.begin(), opponents.end());
    std::stable_sort(rows.begin(), rows.end(), [order, entry](const ResultsRow& a, const ResultsRow& b) {
        // Both comparisons are strict, as std::stable_sort requires; with <= or >= equal rows
        // would break its ordering rule.
        return order == SortOrder::asc ? a.entry(entry) < b.entry(entry) : a.entry(entry) > b.entry(entry);
    });
    return rows;
}

// The race time of a Race time list (0 for any other form).
double raceTime(const shell::ResultList& list) {
    const auto* race = std::get_if<shell::RaceTimeList>(&list);
    return race ? race->time : 0;
}

// The attempts of an Attempt list (none for any other form).
std::vector<double> attemptsOf(const shell::ResultList& list) {
    const auto* attempts = std::get_if<shell::AttemptList>(&list);
    return attempts ? attempts->attempts : std::vector<double>{};
}

// The High-jump record of a result list (an empty one for any other form).
shell::HighJumpRecord highJumpOf(const shell::ResultList& list) {
    const auto* record = std::get_if<shell::HighJumpRecord>(&list);
    return record ? *record : shell::HighJumpRecord{};
}

}  // namespace

double ResultsRow::entry(int k) const {
    // Entry 1 is the name, so entry 2 maps to values[0] and entry 7 to values[5]. Entry 1 itself
    // gives index -1 and so returns 0.
    const int index = k - 2;
    if (index < 0 || index >= static_cast<int>(values.size())) return 0;
    return values[static_cast<std::size_t>(index)];
}

// Decides more than the display: getResults takes the result form, the sort order and the
// personal-best direction from it, and formatStored takes the unit.
bool isTimed(int discipline) {
    return (discipline >= 1 && discipline <= 4) || discipline == 8;
}

bool isAttemptDiscipline(int discipline) {
    return discipline == 5 || discipline == 6;
}

std::string formatValue(const char* format, double value) {
    // snprintf cuts longer text to 63 characters and the final zero. The format must take exactly
    // one double.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string formatStored(int discipline, double value) {
    // 9639 becomes "9.639" and 619 becomes "6.19"; the callers add the unit.
    return isTimed(discipline) ? formatValue("%.3f", value / 1000) : formatValue("%.2f", value / 100);
}

// Makes the generator with the name lists, the skills and no opponents yet.
ResultGenerator::ResultGenerator(shell::Game& game) : players(kPlayers), game_(game) {
    for (int i = 1; i <= kOpponents; ++i) skills.push_back(i);
}

double ResultGenerator::opponentValue(int discipline, int i) {
    pf::Random& random = game_.platform.random();
    switch (discipline) {
        // A higher i adds time or takes off distance, so opponent 1 is the strongest. In the 100 m
        // a draw of 50 for opponent 1 gives 9.4 + 0.2 + 0.05 = 9.65 seconds. There the random part
        // is no larger than the step of 0.2, so the opponents keep their order. In case 6 the draw
        // reaches 5 metres against a step of 4, so neighbours can change places.
        case 1: return 9.4 + 0.2 * i + random.range(1, 200) / 1000.0;
        case 2: return 19.18 + 0.2 * i + random.range(1, 200) / 1000.0;
        case 3: return 43.3 + 0.25 * i + random.range(1, 200) / 1000.0;
        case 4: return 12.6 + 0.25 * i + random.range(1, 200) / 1000.0;
        case 5: return 9 - 0.25 * i - random.range(1, 200) / 1000.0;
        case 6: return (10500 - 400 * i - random.range(1, 500)) / 100.0;
        case 7: return (2500 - 80 * i - random.range(1, 80)) / 1000.0;
        case 8: return 21.4 + 0.4 * i + random.range(1, 200) / 1000.0;
        default: return 0;
    }
}

void ResultGenerator::generateOpponents(int discipline) {
    results.clear();
    for (std::size_t k = 0; k < skills.size(); ++k) {
        const int i = skills[k];
        // The discipline indexes the names unchecked; getResults lets only 1 to 8 through. The
        // name list needs at least as many names as skills has entries.
        const std::string& name = players[static_cast<std::size_t>(discipline)][k];
        if (isAttemptDiscipline(discipline)) {
            std::vector<double> attempts;
            // All three attempts are drawn at once, ahead of the player's own. The ranking reads
            // only the best after as many attempts as the player has made, so the later ones do
            // not count yet.
            for (int a = 0; a < 3; ++a) attempts.push_back(opponentValue(discipline, i));
            results.push_back(attemptRow(name, attempts));
        } else {
            results.push_back(ResultsRow{name, {opponentValue(discipline, i)}});
        }
    }
    // Remembers whose rows results holds. The initial 0 matches no discipline from 1 to 8, so the
    // first call for an attempt discipline or high jump draws opponents.
    resultsDiscipline_ = discipline;
}

RankedResults ResultGenerator::getResults(int discipline, const shell::ResultList& list) {
    if (discipline < 1 || discipline > 8) return {};
    RankedResults out;
    GameServicesClient* client = achievements(game_);

    if (isTimed(discipline)) {
        const double time = raceTime(list);
        generateOpponents(discipline);
        // The list holds milliseconds and the opponents are in seconds: 9639 is ranked as 9.639.
        // saveHighscore below still gets the 9639.
        out.ranked = sortSingleResult(SortOrder::asc, results, ResultsRow{"You", {time / 1000}});
        // Without a client the && stops before saveHighscore, and the flag is false.
        out.newPersonalBest =
            client && client->saveHighscore(time, formatStored(discipline, time) + "s", discipline,
                                            Direction::down);
    } else if (isAttemptDiscipline(discipline)) {
        const std::vector<double> attempts = attemptsOf(list);
        // One attempt marks the start of a competition and draws new opponents. Attempts two and
        // three meet the same rows, so the rivals' earlier marks do not change between them.
        if (attempts.size() == 1 || resultsDiscipline_ != discipline) generateOpponents(discipline);
        std::vector<double> metres;
        for (double cm : attempts) metres.push_back(cm / 100);
        out.ranked = sortResults(SortOrder::desc, results, attemptRow("You", metres),
                                 static_cast<int>(attempts.size()));
        // Only the newest attempt is offered, in centimetres, not the best of the list; an empty
        // list offers 0.
        const double newest = attempts.empty() ? 0 : attempts.back();
        out.newPersonalBest =
            client && client->saveHighscore(newest, formatStored(discipline, newest) + "m", discipline,
                                            Direction::up);
    } else {
        const shell::HighJumpRecord record = highJumpOf(list);
        // The same rule as for attempts, counted here in recorded outcomes: the first one draws
        // new opponents and later ones keep them.
        if (record.outcomes.size() == 1 || resultsDiscipline_ != discipline) generateOpponents(discipline);
        out.ranked = sortSingleResult(SortOrder::desc, results, ResultsRow{"You", {record.best / 100}});
        out.newPersonalBest =
            client && client->saveHighscore(record.best, formatStored(discipline, record.best) + "m",
                                            discipline, Direction::up);
    }
    return out;
}

RankedList ResultGenerator::sortSingleResult(SortOrder order, const std::vector<ResultsRow>& opponents,
                                             const ResultsRow& player) {
    return rank(order, opponents, player, 2);
}

RankedList ResultGenerator::sortResults(SortOrder order, const std::vector<ResultsRow>& opponents,
                                        const ResultsRow& player, int attempts) {
    // One attempt sorts on entry 5, the best after attempt 1, and three on entry 7. A count
    // outside 1 to 3 falls back to entry 7.
    const int entry = (attempts >= 1 && attempts <= 3) ? 4 + attempts : 7;
    return rank(order, opponents, player, entry);
}

}  // namespace frontend
