#ifndef VELORIX_TESTS_JOURNEYS_JOURNEYDRIVER_H
#define VELORIX_TESTS_JOURNEYS_JOURNEYDRIVER_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class CGraphicView;
class CMolecule;
class QDialog;
class QWidget;

// One journey's view of the running program, as the user meets it: the main
// window's menus and tool bars, the view windows and the windows that open
// from them. Every file and save dialog is answered with the name the
// journey gave; message boxes get the journey's answer. A journey that fails
// leaves a picture of the screen and of the window it was in beside the test
// output (in VELORIX_JOURNEY_PICTURES, which the journeys' main sets), named
// in the failure message.
class JourneyTest : public ::testing::Test
{
public:
    // Takes the pictures at a journey's first failure, while the screen
    // still shows what went wrong; the journeys' main installs it once.
    static void WatchForFailures();

    void SetUp() override;
    void TearDown() override;

    // File > Open of a file under tests/data (or an absolute name); the
    // view it opens, checked to be a new one. With intermediate, the open
    // dialog's intermediate-geometries box is ticked.
    CGraphicView* Open(const QString& file, bool intermediate = false);
    // File > Open of a file with the "Target:" entry of that text chosen;
    // false when the entry is not offered. No new view is expected.
    bool OpenInto(const QString& file, const QString& target);
    // File > Save of the active molecule to the journey's folder.
    QString Save(const QString& name);
    // Picks the menu entry (menus by object name: "file_menu", "edit_menu",
    // "view_menu", "result_menu"), as a click would: only when enabled.
    bool Choose(const char* menu, const char* entry);
    // The object names of the menu's enabled entries, as the user sees them
    // when the menu opens.
    QStringList Enabled(const char* menu, const QStringList& among);
    // Clicks a builder tool's button in the main window's tool bars.
    void ClickBuilderTool(int tool);
    // Makes the view window the active one, as a click on it would.
    void ActivateView(CGraphicView* view);
    // Shows the view window on the screen, ready for clicks and keys.
    void Expose(CGraphicView* view);
    // Clicks an atom of the view's molecule (by tag) where the view draws it.
    void ClickAtom(CGraphicView* view, int tag);
    // The line under the view that tells what the molecule's tool did.
    static QString StatusLine(const CGraphicView* view);

    // The view window made since the views were the ones before.
    static CGraphicView* NewView(const QList<CGraphicView*>& before);
    // The active view and its molecule.
    static CGraphicView* ActiveView();
    static CMolecule* Shown();
    // The elements of the molecule's atoms, in atom order.
    static std::vector<int> Elements(const CMolecule* molecule);
    // The bonds inside the cell, "tag-tag", sorted.
    static std::vector<std::string> Bonds(const CMolecule* molecule);
    // The x (with ys, the y) of every stick the plots in the window draw.
    static QVector<double> StickXs(QWidget* window, QVector<double>* ys = nullptr);
    // The x and y of every point of the window's line curves.
    static QVector<double> CurveYs(QWidget* window);

    // The file in the journey's own folder.
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The window the journey works in, for the picture taken on failure.
    void WorkIn(QWidget* window) { m_window = window; }

    // The answer for message boxes, and the texts of the boxes asked.
    int m_boxAnswer = 0;
    QStringList m_boxes;

private:
    class FailureWatcher;

    int Answer(QDialog& dialog);
    // Saves the pictures; their names.
    QStringList TakePictures() const;

    // The pictures' names start with the test's; those of the first
    // failure, once taken.
    QString m_pictureName;
    QStringList m_pictures;

    QTemporaryDir m_dir;
    QString m_openName;
    bool m_intermediate = false;
    QString m_openTarget; // the "Target:" entry to choose; empty: as offered
    bool m_openTargetFound = false;
    QString m_saveName;
    QPointer<QWidget> m_window;
};

#endif
