#pragma once

// The paginator of a preparation: places bands one below the other on the prepared pages,
// starts a new page when a band does not fit, prints the page and column bands around the
// body, and fills the columns of a data band printed in several.

#include "report/model.h"
#include "report/prepare.h"
#include "report/prepared.h"
#include "report/preparetree.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace rpt::prep {

// An object of a band laid out at the band's top, before the band is placed on a page.
struct PendingObject {
    const Object* object;
    int style;
    QRectF rect;
    QString text;
    std::optional<QImage> picture; // read from the data; most objects have none
};

// What the paginator asks of the preparation it serves.
class PageContent {
public:
    virtual ~PageContent() = default;
    // Evaluates the band's objects and lays them out at the band's top; answers the band height.
    virtual double layoutBand(const Band& band, std::vector<PendingObject>& pending) = 0;
    // A page began: what counts per page starts over.
    virtual void pageBegun(const PageLayout& layout) = 0;
    // Prints again, on a page after the first of a section, the headers of the rows going on.
    virtual void repeatHeaders() = 0;
    // A page was filled with its page bands (progress; may cancel).
    virtual void pageAdded() = 0;
    // Rows that may yet move to the next page begin here (keep-together, a row kept with its
    // footer); they stop being watched with keptRowsStayed. When they move, keptRowsLeaving
    // comes before the page they leave gets its footer (`laidOut`: some of them had been
    // laid out on it), keptRowsArrived once the next page has begun.
    virtual void keptRowsBegun() = 0;
    virtual void keptRowsStayed() = 0;
    virtual void keptRowsLeaving(bool laidOut) = 0;
    virtual void keptRowsArrived() = 0;
};

class Paginator {
public:
    Paginator(const Report& report, PreparedReport& out, const UserDataCallback& userData, PageContent& content)
        : m_report(report), m_out(out), m_userData(userData), m_content(content)
    {
    }

    // A pass over all pages starts; only the final pass places objects.
    void startPass(bool finalPass);
    bool finalPass() const { return m_finalPass; }
    // A printed page of the template starts its section of prepared pages, on a new page.
    void startSection(const PageLayout& layout);
    // The section ends: its last page gets its footers.
    void endSection(bool lastOfReport);

    // Prints a band at the current position, starting a new page first when it does not fit.
    // `body` is false for the page bands around the body.
    void printBand(const Band& band, bool body = true);
    void newPage();

    // What is printed between beginKeep and the matching endKeep stays on one page: when a
    // page breaks inside it, it moves to the next page, unless it began at the top of its page.
    // `body` is false for a keep inside a page band. A keep that begins where the marked row
    // begins is that row's own: the row stays marked for its footer.
    void beginKeep(bool body = true);
    void endKeep();
    // A row of a data band whose footer stays with its last row begins (inside a keep: where the
    // keep began). keepFromRow starts a keep where that row began, when it began on this page
    // below something else, or goes on with the keep still open around it; it answers whether
    // it did (end it with endKeep).
    void markRow(const Band& band);
    bool keepFromRow(const Band& band);

    // Whether the band, a header printed again on every page, was printed last in the kept block
    // that is moving to the page being started: it comes along, and is not printed again above it.
    bool movesAlong(const Band& band) const;

    // A kept block that moves to the next page was laid out on the page it left, and shows that
    // page's number and per-page values. After breakBeforeMovedBlocks, the passes that follow
    // start the next page where each block that moved in this pass begins, so that it is laid
    // out on the page it is printed on.
    void breakBeforeMovedBlocks();

    // Whether a band of this height fits below what the page holds so far.
    bool fitsHere(double height) const { return m_y + height <= bottomLimit() + 0.01; }
    // The room from where the next band goes down to the foot of the page, and the room of a
    // whole page below its top margin.
    double roomLeft() const { return bottomLimit() - m_y; }
    double wholePageRoom() const;

    const PageLayout* layout() const { return m_layout; }
    // The paper of the section's page as it lies, in 96-dpi pixels.
    QSizeF pageSize() const;
    int pageNo() const { return m_pageNo; }
    int pageInSection() const { return m_pageInSection; }

private:
    void finishPage();
    bool keepMovable() const;
    int nextBlock(bool body);
    void place(const Band& band, std::vector<PendingObject>& pending, double top, double dx = 0);
    double placeAcrossPages(const Band& band, std::vector<PendingObject>& pending, double height, bool body);
    qsizetype textLinesAbove(const PendingObject& object, double cut) const;
    void splitText(std::vector<PendingObject>& pending, std::size_t index, qsizetype end, double cut, double& height,
                   std::vector<PendingObject>& part) const;
    void placePageBackground(bool onTop);
    bool inPageColumns(const Band& band) const;
    double pageColumnOffset(int column) const;
    void nextPageColumn();
    double bottomLimit() const;
    bool footerOnFirstPage() const;
    void startColumns(const Band& band);
    void endColumns();
    double columnStep(const Band& band) const;
    const Band* childOf(const Band& band) const;

    const Report& m_report;
    PreparedReport& m_out;
    const UserDataCallback& m_userData;
    PageContent& m_content;

    std::vector<PendingObject> m_pending;
    bool m_pendingInUse = false;
    const PageLayout* m_layout = nullptr;
    bool m_finalPass = true;
    bool m_lastPage = false;
    bool m_pageHasBody = false;
    int m_pageNo = 0;
    int m_pageInSection = 0;
    double m_y = 0;
    std::vector<double> m_pageColumnX; // left edge of each page column from the body's left edge
    int m_pageColumn = 0;              // the page column being filled (pages printed in columns)
    double m_pageColumnTop = 0;        // where the page columns begin on this page
    // Kept blocks are numbered in the order the rows begin them, the same in every pass; those
    // of the page bands are not (-1).
    struct BlockStart {
        int block = -1;
        int pageNo = 0; // the page it began on
        bool operator==(const BlockStart&) const = default;
        bool operator<(const BlockStart& other) const { return block != other.block ? block < other.block : pageNo < other.pageNo; }
    };
    struct PrintedAt {
        int pageNo = 0;
        double top = 0;
    };
    std::unordered_map<const Band*, PrintedAt> m_repeatedPrinted; // headers printed again on every page
    bool m_blockMoving = false;                                   // a kept block is moving to the page being started
    int m_blocks = 0;                                             // blocks begun in this pass
    std::vector<BlockStart> m_moved;                              // blocks that moved to the next page in this pass
    std::vector<BlockStart> m_breaks;                             // blocks a new page starts before, in order
    struct {
        int depth = 0;
        int block = -1;
        int pageNo = 0; // the page it began on
        double top = 0; // where it began
        std::size_t firstObject = 0;
        bool movable = false; // something was printed above it on its page
    } m_keep;
    struct {
        const Band* band = nullptr; // the band whose row began there; null when none
        int block = -1;
        int pageNo = 0;
        double top = 0;
        std::size_t firstObject = 0;
        bool movable = false;
    } m_row;
    struct {
        const Band* band = nullptr; // the data band being printed in columns
        int index = 0;              // its current column
        double top = 0;             // where its columns begin on this page
        double bottom = 0;          // the lowest point any of its columns reached
        bool across = false;
    } m_columns;
};

} // namespace rpt::prep
