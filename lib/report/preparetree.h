#pragma once

// The band tree of a preparation: for every printed page of a template, its page bands and its
// data bands nested master - detail - subdetail, each with its headers, footers and groups; and
// the cursors over the data sets the bands read.

#include "report/datainterface.h"
#include "report/expression.h"
#include "report/model.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rpt::prep {

// A data set as the bands see it: the application's data set, plus a copy of the last row read,
// so that footers printed after the cursor moved on (a group changed, the rows ended) still
// show the row they close.
class RowCursor : public DataSet {
public:
    explicit RowCursor(DataSet* real) : m_real(real) { }

    void first() override
    {
        m_real->first();
        m_hasSnapshot = false;
    }
    void next() override { m_real->next(); }
    bool eof() const override { return m_real->eof(); }
    QVariant value(const QString& fieldName) const override;
    bool hasField(const QString& fieldName) const override { return m_real->hasField(fieldName); }
    QStringList fieldNames() const override { return m_real->fieldNames(); }
    void disableDisplay() override { m_real->disableDisplay(); }
    void enableDisplay() override { m_real->enableDisplay(); }

    // Keeps the current row for the footers that close it.
    void capture();
    void setUseSnapshot(bool on) { m_useSnapshot = on; }
    void syncLineNo(int n)
    {
        setLineNo(n);
        m_real->setLineNo(n);
    }

private:
    DataSet* m_real;
    QHash<QString, QVariant> m_snapshot;
    bool m_hasSnapshot = false;
    bool m_useSnapshot = false;
};

// The cursors of one preparation, one per data set named (in any letter case), made when a
// band or an expression first names the data set.
class DataCursors {
public:
    explicit DataCursors(const DataRegistry* data) : m_data(data) { }

    // The cursor over the named data set; null when the registry has none of that name. While
    // the display is off, a new cursor starts with its display off too.
    RowCursor* find(const QString& name);
    // Bound controls stop following the data sets while the rows are run through.
    void disableDisplay();
    void enableDisplay();

private:
    const DataRegistry* m_data;
    std::unordered_map<QString, std::unique_ptr<RowCursor>> m_cursors;
    bool m_displayOff = false;
};

struct GroupLevel {
    const Band* header = nullptr;
    const Band* footer = nullptr;
    std::shared_ptr<Expression> expression;
    QString current;
    bool kept = false; // the group is being kept on one page
};

struct DataNode {
    const Band* band = nullptr;
    RowCursor* data = nullptr;
    std::vector<const Band*> headers;
    std::vector<const Band*> footers;
    std::vector<GroupLevel> groups;
    std::vector<DataNode*> children;
};

// A vertical band: a column of its page. The vertical bands of a page print side by side, in
// the order of their lefts, inside every band whose objects lie across them; a data band prints
// once for every row of its data set.
struct AcrossBand {
    const Band* band = nullptr;
    RowCursor* data = nullptr;
};

struct PageLayout {
    const Page* page = nullptr;
    const Band* title = nullptr;
    const Band* summary = nullptr;
    const Band* pageHeader = nullptr;
    const Band* pageFooter = nullptr;
    const Band* columnHeader = nullptr;
    const Band* columnFooter = nullptr;
    const Band* overlay = nullptr;     // drawn on every page, under the content or over it
    const Band* pageObjects = nullptr; // .fr3 objects outside any band, drawn on every page
    std::vector<DataNode*> roots;
    std::vector<AcrossBand> across; // the vertical bands, left to right
};

bool isDataKind(BandKind k);

class BandTree {
public:
    using Warn = std::function<void(const QString&)>;

    BandTree(const Report& report, DataCursors& cursors, Warn warn);

    // Builds the layouts of the printed pages. Throws ReportError for a band over an unknown
    // data set and for a group expression that cannot be read.
    void build();

    const std::vector<PageLayout>& layouts() const { return m_layouts; }
    const std::vector<PageLayout>& subreportLayouts() const { return m_subreportLayouts; }
    // The layout of a page that subreport objects print in their place; null when none.
    const PageLayout* subreportLayout(const QString& pageName) const;
    // The layout of the page that holds the band; null when none.
    const PageLayout* layoutOf(const Band& band) const;
    // The data node of every data band.
    const std::unordered_map<const Band*, DataNode*>& nodes() const { return m_nodeOfBand; }
    // The data node a header, footer or group band goes with; null when none.
    DataNode* ownerOf(const Band* band) const;

private:
    DataNode* newNode(const Band* band);
    RowCursor* cursorOf(const Band& band);
    AcrossBand acrossBand(const Band& band);
    std::shared_ptr<Expression> groupExpression(const Band& band);
    void linkPositional(const std::vector<const Band*>& bands, PageLayout& layout);
    void linkExplicit(const std::vector<const Band*>& bands, PageLayout& layout);

    const Report& m_report;
    DataCursors& m_cursors;
    Warn m_warn;
    std::vector<std::unique_ptr<DataNode>> m_nodes;
    std::unordered_map<const Band*, DataNode*> m_nodeOfBand;
    std::unordered_map<const Band*, DataNode*> m_ownerNode;
    std::vector<PageLayout> m_layouts;
    std::vector<PageLayout> m_subreportLayouts;
    std::vector<std::unique_ptr<Band>> m_pageObjectBands;
};

} // namespace rpt::prep
