// Control-id tables of the graph viewers: each program registers one table
// of rows {control id, object name} at start-up, so a dialog finds a control
// by id as its descendant carrying the id's name. Every viewer's table is
// the shared one with that program's differences; no id and no name may
// occur twice.
#pragma once

#include "dialogregistry.h"

#include <cstddef>
#include <string>
#include <vector>

struct ViewerControlRow
{
    unsigned id;
    std::string name;
};
using ViewerControlTable = std::vector<ViewerControlRow>;

// The 223 rows that umxsig registers and the other viewers start from.
ViewerControlTable SharedViewerControlTable();

ViewerControlTable ExpandControlNameRuns(const UmxControlNameRun *runs, std::size_t runCount);
template <std::size_t N>
ViewerControlTable ExpandControlNameRuns(const UmxControlNameRun (&runs)[N])
{
    return ExpandControlNameRuns(runs, N);
}

// Inserts the rows so that the first lands at place, counted from 1;
// a place past the end appends.
void InsertControlRows(ViewerControlTable &table, std::size_t place, const ViewerControlTable &rows);
// False when no row has the id.
bool RenameControlRow(ViewerControlTable &table, unsigned id, const char *name);
bool RemoveControlRow(ViewerControlTable &table, unsigned id);

// The first id or name that occurs twice, as text; empty when there is none.
std::string DuplicateControlRow(const ViewerControlTable &table);

// Registers every row, in table order.
void RegisterControlTable(const ViewerControlTable &table);
