/*
 * Turns the open transactions into the text that says who may hold the fee tables. Each
 * transaction is classed by the likeliest sign of a hold it shows, then merged with those of the
 * same class, computer, address and program. The groups are sorted so that the unknown ones come
 * last, and feeTableHolders splits the list there: the groups before the split get lines and the
 * unknown ones become a count. Where there are only unknown ones, they get the lines instead.
 */
#include "update/install/FeeTableHolders.h"

#include "update/texts/ScreenTexts.h"

#include <algorithm>

namespace {
// Three groups keep the refusal's box well within a 1024x768 screen even
// where each names a program path of 255 characters.
constexpr size_t groupsShown = 3;

// The order is part of the logic: groupsOf sorts by these values, and feeTableHolders takes
// everything from the first Unknown group on as unknown, so that kind must stay last.
enum class Hold { ChangedFeeTable, TableStability, ChangedRows, Unknown }; // likeliest first

// The first sign that fits decides, so a transaction with table stability that also changed a fee
// table counts as ChangedFeeTable.
Hold holdOf(const OpenTransaction& transaction)
{
    if (!transaction.changedTables.isEmpty())
        return Hold::ChangedFeeTable;
    if (transaction.tableStability)
        return Hold::TableStability;
    return transaction.changedRows ? Hold::ChangedRows : Hold::Unknown;
}

// The open transactions of one program on one computer that hold alike.
struct Group {
    Hold hold;
    CopyPlace place; // what all of them share
    int transactions = 0;
    QStringList changedTables;

    bool takes(Hold h, const CopyPlace& p) const
    {
        return hold == h && place.computer == p.computer && place.address == p.address && place.program == p.program;
    }
    void add(const OpenTransaction& transaction)
    {
        const CopyPlace& p = transaction.place;
        // The first transaction gives its whole place; after that a field that differs is blanked
        // and stays blank. Process ids 12, 12 and 40 leave 0.
        if (transactions++ == 0)
            place = p;
        if (place.processId != p.processId)
            place.processId = 0;
        if (place.osUser != p.osUser)
            place.osUser.clear();
        if (place.databaseUser != p.databaseUser)
            place.databaseUser.clear();
        for (const QString& table : transaction.changedTables)
            if (!changedTables.contains(table))
                changedTables << table;
    }
    QString line() const
    {
        switch (hold) {
        case Hold::ChangedFeeTable:
            return ScreenTexts::holderChanged(place, transactions, changedTables);
        case Hold::TableStability:
            return ScreenTexts::holderOfTableStability(place, transactions);
        case Hold::ChangedRows:
            return ScreenTexts::holderChangedRows(place, transactions);
        case Hold::Unknown:
            break;
        }
        return ScreenTexts::holderUnknown(place, transactions);
    }
};

std::vector<Group> groupsOf(const std::vector<OpenTransaction>& transactions)
{
    std::vector<Group> groups;
    for (const OpenTransaction& transaction : transactions) {
        const Hold hold = holdOf(transaction);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.takes(hold, transaction.place); });
        // The new group has an empty place until add fills it below, and takes could not match it
        // before that.
        if (group == groups.end())
            group = groups.insert(groups.end(), Group{hold, {}, 0, {}});
        group->add(transaction);
    }
    // Likeliest first, the most transactions first within a kind, else as they attached.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.hold != b.hold ? a.hold < b.hold : a.transactions > b.transactions;
    });
    return groups;
}

// The lines of the first groups shown, and how many transactions the others hold.
struct Shown {
    QStringList lines;
    int notShown = 0;
};

Shown shown(std::vector<Group>::const_iterator begin, std::vector<Group>::const_iterator end)
{
    Shown result;
    for (auto group = begin; group != end; ++group) {
        // Groups of 4, 3, 2, 2 and 1 transactions give three lines and a notShown of 3: it counts
        // transactions, not groups.
        if (size_t(group - begin) < groupsShown)
            result.lines << group->line();
        else
            result.notShown += group->transactions;
    }
    return result;
}
} // namespace

QString feeTableHolders(const std::vector<OpenTransaction>& transactions)
{
    if (transactions.empty())
        return ScreenTexts::holdersNotFound();
    const std::vector<Group> groups = groupsOf(transactions);
    const auto unknown = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.hold == Hold::Unknown; });
    const bool tablesKnown = transactions.front().tablesKnown;
    // The list has at least one group here, so this holds only where the first one is Unknown, and
    // by the sort order then all are.
    if (unknown == groups.begin()) {
        const Shown others = shown(groups.begin(), groups.end());
        return ScreenTexts::holdersUnknown(others.lines, others.notShown, tablesKnown);
    }
    const Shown likely = shown(groups.begin(), unknown);
    int others = 0;
    for (auto group = unknown; group != groups.end(); ++group)
        others += group->transactions;
    return ScreenTexts::holdersAt(likely.lines, likely.notShown, others, tablesKnown);
}
