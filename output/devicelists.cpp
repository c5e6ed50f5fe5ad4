/*
 * Builds, searches, orders and copies the owning lists of pens, tools and steps. New members are
 * held by a unique_ptr until the list accepts them, so a refused member is freed. Loops read
 * members through casts that yield null for a foreign class, and such members are passed over. The
 * free-number searches and the ordered inserts depend on the list already being in ascending
 * order.
 */
#include "output/devicelists.h"

#include <memory>

#include "output/odevice.h"

IMPLEMENT_SERIAL(CPlotterPenListD, CKVObListD, 1)
IMPLEMENT_SERIAL(CMillerToolListD, CKVObListD, 1)
IMPLEMENT_SERIAL(CMillerStepListD, CKVObListD, 1)

namespace {

constexpr double kDefault256Speed = 300;

// Appends an owned member; the member is freed when the list refuses it.
template <class T>
T* AppendOwned(CKVObList& list, std::unique_ptr<T> member)
{
    // The list gets the raw pointer while the unique_ptr still owns it; ownership is given up only
    // after the list has accepted, so there is one owner on either path.
    if (!member || !list.AddTailSafe(member.get()))
        return nullptr;
    return member.release();
}

int NumberOf(const CPlotterPen& pen) { return pen.m_nNumber; }
int NumberOf(const CMillerTool& tool) { return tool.GetNumber(); }

// A set-up file may hold a member of another class where a pen or a tool belongs: only members
// of the asked class are found.
template <class T>
T* FindOfClass(const CObList& list, int number)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the test, so a member of another class is stepped over and
        // the search goes on.
        if (auto* member = dynamic_cast<T*>(list.GetNext(pos)); member && NumberOf(*member) == number)
            return member;
    }
    return nullptr;
}

} // namespace

void CPlotterPenListD::BuildFromDevice(const CODevice& device)
{
    // Both ends are included: lowest 1 and highest 8 give eight pens. The pens are appended to
    // what the list already holds, and a lowest number above the highest adds none.
    for (int number = device.m_nLowestPen; number <= device.m_nHighestPen; ++number) {
        auto pen = std::make_unique<CPlotterPen>();
        pen->SetDefaults(number, device.m_dMaxSpeed, device.m_dMinPressure);
        AppendOwned(*this, std::move(pen));
    }
}

void CPlotterPenListD::BuildDefault256()
{
    for (int number = 0; number < kDefaultPenCount; ++number) {
        auto pen = std::make_unique<CPlotterPen>();
        pen->SetDefaults(number, kDefault256Speed, 0);
        // Set after SetDefaults so that the zero diameter is the value that remains.
        pen->m_dDiameter = 0;
        AppendOwned(*this, std::move(pen));
    }
}

CPlotterPen* CPlotterPenListD::FindById(int number) const
{
    return FindOfClass<CPlotterPen>(*this, number);
}

void CPlotterPenListD::CopyPensFrom(const CPlotterPenListD& other)
{
    // The list is emptied before reading, so other must be a different list.
    DeleteAll();
    for (POSITION pos = other.GetHeadPosition(); pos;) {
        if (const CPlotterPen* pen = other.GetPen(pos))
            AppendOwned(*this, std::make_unique<CPlotterPen>(*pen));
    }
}

// Works on a mixed list: each member is tried as a pen and then as a tool, and the first match in
// list order wins.
CKVObject* CMillerToolListD::FindById(const CObList& list, int number)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject* member = list.GetNext(pos);
        if (auto* pen = dynamic_cast<CPlotterPen*>(member); pen && pen->m_nNumber == number)
            return pen;
        if (auto* tool = dynamic_cast<CMillerTool*>(member); tool && tool->GetNumber() == number)
            return tool;
    }
    return nullptr;
}

CMillerTool* CMillerToolListD::FindById(int number) const
{
    return FindOfClass<CMillerTool>(*this, number);
}

// Inserting 3 into 1, 3, 5 deletes the old 3, goes on to 5 and places the new tool in front of it.
// When no higher number follows, the tool is appended.
void CMillerToolListD::InsertById(CMillerTool* tool)
{
    std::unique_ptr<CMillerTool> owned(tool);
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CMillerTool* member = GetTool(pos);
        if (!member)
            continue;
        if (member->GetNumber() == tool->GetNumber()) {
            // GetTool has already moved pos past this member, so removing it does not disturb the
            // loop.
            RemoveAt(at);
            delete member;
        } else if (member->GetNumber() > tool->GetNumber()) {
            if (InsertBeforeSafe(at, tool))
                owned.release();
            return;
        }
    }
    AppendOwned(*this, std::move(owned));
}

// Finds the first gap by counting along the ascending list. With lowest 1 and tools 1, 2, 4, n
// reaches 3, which is below 4, and 3 is returned. Without a gap the result follows the last tool;
// an empty list gives the device's lowest number.
int CMillerToolListD::NextFreeNumber(const CODevice& device) const
{
    int n = device.m_nLowestTool;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CMillerTool* tool = GetTool(pos);
        if (!tool)
            continue;
        if (n < tool->GetNumber())
            return n;
        ++n;
    }
    return n;
}

// The list owns the returned tool; nullptr means it was refused. Unlike InitNew, this does not ask
// the list for a free number.
CMillerTool* CMillerToolListD::AddDefault(const CODevice* device)
{
    auto tool = std::make_unique<CMillerTool>();
    tool->SetDefaults(device);
    return AppendOwned(*this, std::move(tool));
}

void CMillerToolListD::CopyToolsFrom(const CMillerToolListD& other)
{
    DeleteAll();
    for (POSITION pos = other.GetHeadPosition(); pos;) {
        if (const CMillerTool* tool = other.GetTool(pos))
            AppendOwned(*this, std::make_unique<CMillerTool>(*tool));
    }
}

// equalFirst decides the place among equal orders. Adding order 2 to 1, 2, 3 puts it before the
// old 2 when TRUE, and between 2 and 3 when FALSE.
void CMillerStepListD::InsertInOrder(CMillerStep* step, BOOL equalFirst)
{
    std::unique_ptr<CMillerStep> owned(step);
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const CMillerStep* member = GetStep(pos);
        if (!member)
            continue;
        if (member->m_nOrder > step->m_nOrder || (equalFirst && member->m_nOrder == step->m_nOrder)) {
            if (InsertBeforeSafe(at, step))
                owned.release();
            return;
        }
    }
    AppendOwned(*this, std::move(owned));
}

// Same gap search as for tools, but it starts at 1 whatever the device.
int CMillerStepListD::NextFreeOrder() const
{
    int n = 1;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CMillerStep* step = GetStep(pos);
        if (!step)
            continue;
        if (n < step->m_nOrder)
            return n;
        ++n;
    }
    return n;
}

// Returns the first higher order met in list position, which is the nearest one only in a sorted
// list. -1 means that none follows.
int CMillerStepListD::NextOrderAfter(int order) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CMillerStep* step = GetStep(pos);
        if (step && step->m_nOrder > order)
            return step->m_nOrder;
    }
    return -1;
}

CMillerStep* CMillerStepListD::FindByOrder(int order) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        CMillerStep* step = GetStep(pos);
        if (step && step->m_nOrder == order)
            return step;
    }
    return nullptr;
}

CMillerStep* CMillerStepListD::AddDefault(const CODevice* device)
{
    auto step = std::make_unique<CMillerStep>();
    step->SetDefaults(device);
    return AppendOwned(*this, std::move(step));
}

// Numbers follow list position, not the old orders: 2, 5, 9 become 1, 2, 3. Sort first if the old
// orders should decide.
void CMillerStepListD::Renumber()
{
    int order = 1;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CMillerStep* step = GetStep(pos))
            step->m_nOrder = order++;
    }
}

void CMillerStepListD::SortByOrder()
{
    // Each pass moves a step in front of its predecessor when it is lower; a stable result
    // for equal orders, and bounded: every move lowers the number of inversions.
    bool moved = true;
    // With 3, 1, 2 the first pass moves 1 and then 2 in front of 3; the second pass moves nothing
    // and ends the loop.
    while (moved) {
        moved = false;
        POSITION prevPos = nullptr;
        for (POSITION pos = GetHeadPosition(); pos;) {
            const POSITION at = pos;
            CMillerStep* step = GetStep(pos);
            if (prevPos && step) {
                const CMillerStep* prev = static_cast<CMillerStep*>(GetAt(prevPos));
                if (prev && step->m_nOrder < prev->m_nOrder) {
                    // Only the node at this position goes; pos is already past it and prevPos
                    // still names the predecessor, so both remain usable.
                    RemoveAt(at);
                    InsertBefore(prevPos, step);
                    moved = true;
                    continue;   // the predecessor stays the one to compare with
                }
            }
            prevPos = at;
        }
    }
}

void CMillerStepListD::CopyStepsFrom(const CMillerStepListD& other)
{
    DeleteAll();
    for (POSITION pos = other.GetHeadPosition(); pos;) {
        if (const CMillerStep* step = other.GetStep(pos))
            AppendOwned(*this, std::make_unique<CMillerStep>(*step));
    }
}

void CMillerTool::InitNew(const CMillerToolListD& list, const CODevice& device)
{
    SetDefaults(&device);
    // Set after the defaults, so the number found in the list is the one that stays.
    SetNumber(list.NextFreeNumber(device));
}

void CMillerStep::InitNew(const CMillerStepListD& list, const CODevice* device)
{
    SetDefaults(device);
    m_nOrder = list.NextFreeOrder();
}
