#ifndef VELORIX_UTILS_PLOTS_DATAPLOT3D_H
#define VELORIX_UTILS_PLOTS_DATAPLOT3D_H

#include "utils/plots/nodesurfaceplot.h"

#include <QString>

class CMolecule;
class CMolGroup;
class QAction;
class QMenu;

// The energy surface of a two-coordinate scan: the scan coordinates span the
// base grid, the z value is the height, and each geometry of the bound
// molecule group is one node, numbered by its position in the group. Picking
// a node makes its molecule the current one and reports it. The plot kinds
// say where a molecule's grid data come from.
class CDataPlot3D : public CNodeSurfacePlot
{
    Q_OBJECT

public:
    // Identifiers of the context menu's entries (QAction data).
    enum MenuId {
        SaveImageId = 0, SaveDataId = 1, ShowNodesId = 2, NodesNoneId = 3, NodesActiveId = 4, NodesAllId = 5,
        ContourLinesId = 6, EditTitleId = 7, FullBoxId = 8, EditXLabelId = 9, EditYLabelId = 10, EditZLabelId = 11,
        HelpId = 12
    };

    explicit CDataPlot3D(QWidget* parent = nullptr, const QString& name = QString());
    ~CDataPlot3D() override;

    // Binds a group (or none) and loads its grid once.
    virtual void SetMolGroup(CMolGroup* group);
    // The current node's text, on one line for a status bar or on two for
    // the plot's caption; empty without grid data.
    virtual QString NodeText(bool oneLine);
    // Grid data of the molecule at position i of the group, -1 for the
    // current molecule: false, -1 or HUGE_VAL where there are none.
    virtual bool HasGridData(int i) = 0;
    virtual int GridIndexX(int i) = 0;
    virtual int GridIndexY(int i) = 0;
    virtual double GridValueX(int i) = 0;
    virtual double GridValueY(int i) = 0;
    virtual double GridValueZ(int i) = 0;
    virtual QString XAxisTitle();
    virtual QString YAxisTitle();
    virtual QString ZAxisTitle();

    // Binds the current molecule (or none) and marks its node.
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_molecule; }
    CMolGroup* MolGroup() const { return m_group; }
    int GridColumns() const { return m_nx; }
    int GridRows() const { return m_ny; }
    // The loaded height of node (i, j); 0 outside the grid.
    double GridHeight(int i, int j) const;
    double XMax() const { return m_xMax; }
    double YMax() const { return m_yMax; }
    double ZMax() const { return m_zMax; }
    double XMin() const { return m_xMin; }
    double YMin() const { return m_yMin; }
    double ZMin() const { return m_zMin; }

    void ResetPlot();
    void SetupAxes();
    void ScaleAxes();
    // Builds the context menu on the first request, sets its check marks and
    // opens it at the mouse cursor.
    void ShowContextMenu();
    QMenu* ContextMenu() const { return m_contextMenu; }
    // The menu entry with the identifier, null before the menu exists.
    QAction* MenuAction(int id) const;
    bool MenuDeferred() const { return m_menuDeferred; }

signals:
    void MoleculeSelected(int position);

public slots:
    void UpdateSlot();
    void NodeSelectedSlot(int node);
    void MoleculeDestroyedSlot();
    void MolGroupDestroyedSlot();
    void SaveImageSlot();
    void SaveDataSlot();
    void LoadIconsSlot();

protected:
    // The current molecule for -1, else the group's molecule at i (or null).
    CMolecule* MoleculeForIndex(int i) const;
    // The title text and help page of the plot kind.
    void SetKind(const QString& title, const QString& helpPage);

    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void MenuActionSlot(QAction* action);

private:
    void BindMolecule(CMolecule* molecule);
    void FreeGrid();
    void LoadGrid();
    void BuildContextMenu();
    void EditTitle();
    void EditAxisLabel(int firstAxis, const QString& axisName, const QString& current);
    void ShowHelp();

    int m_nx = 0;
    int m_ny = 0;
    double m_xMax, m_yMax, m_zMax, m_xMin, m_yMin, m_zMin;
    QMenu* m_contextMenu = nullptr;   // child
    QMenu* m_showNodesMenu = nullptr; // child of the context menu
    // Not owned; forgotten when they are destroyed.
    CMolecule* m_molecule = nullptr;
    CMolGroup* m_group = nullptr;
    bool m_menuDeferred = false;
    double** m_grid = nullptr;        // m_nx rows of m_ny
    int m_gridRows = 0;
    QString m_helpPage;
};

#endif
