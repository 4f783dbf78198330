// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programmer's one window: the page tree, the page area, the tool bar and the status bar.
// It owns the configuration document and the serial port for its whole life; the pages, the
// file commands and the controller operations are its collaborators' work.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

#include "app/panel_host.h"
#include "app/status_panels.h"
#include "link/com_port.h"
#include "model/images.h"
#include "model/page_type.h"

class QAction;
class QToolBar;

namespace kvx {

class ConfigurationDocument;
class ControllerActions;
class LivePanel;
class PageArea;
class PageTree;
class PageWidget;
class RecentFiles;
class SheetActions;
class StatusBarPanel;
class TraceSwitch;
class WindowPrompts;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Makes the one widget of a page kind; nullptr leaves that kind without controls.
    using PageFactory = std::function<PageWidget*(PageKind, QWidget*)>;

    static constexpr int kClientWidth = 572;
    // 704 high as first laid out, and room for the input pages' level chart.
    static constexpr int kClientHeight = 704 + 30;
    static constexpr int kStatusPanelCount = kvx::kStatusPanelCount;

    // Runs the start-up sequence: program settings, "default.cnt" (or the defaults), the port;
    // then selects the root page. Files are read from the current working directory.
    // factory: the page widgets; empty means the program's own.
    explicit MainWindow(PageFactory factory = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString Title();

    // --- What the controller operations and the live panel use. ---
    ConfigurationDocument& document() { return *document_; }
    Images& images();
    ComPort& port() { return port_; }
    PageArea& pages() const { return *pages_; }
    // Page type of the page on screen; -1 before the first selection.
    int CurrentPage() const;
    // 0 file name (setting it names the configuration's file), 1 port or "NC", 2 firmware
    // version, 3 the poller's state line.
    void SetStatusPanel(int index, const QString& text);
    QString StatusPanel(int index) const;
    // Panel 1 from the port: its name while open, else "NC".
    void ShowPortState();
    // What the live panel may use of the window.
    PanelHost panelHost();

    // Sizes and places the window for a screen whose free area is `available`: its own fixed
    // size where that fits, else the page area scrolls and the window fits the screen.
    // An empty rectangle (no screen known) keeps the window's own size.
    void FitToScreen(const QRect& available);

    // The configuration differs from its file: see ConfigurationDocument::HasUnsavedEdits.
    bool HasUnsavedEdits();

    // --- For tests and the screenshot walk. ---
    PageTree* pageTree() const { return tree_; }
    void SelectPage(int pageType);
    // The widget that shows a page type: a page widget, a picture page or nullptr.
    QWidget* PageWidgetOf(int pageType) const;
    QWidget* VisiblePage() const;
    void SetPrompts(std::unique_ptr<WindowPrompts> prompts);
    WindowPrompts& prompts() const;
    RecentFiles* recentFiles() const { return recent_; }
    SheetActions* sheetActions() const { return sheet_; }

    QAction* fileNewAction() const { return newAction_; }
    QAction* fileOpenAction() const { return openAction_; }
    QAction* fileSaveAction() const { return saveAction_; }
    QAction* programAction() const { return programAction_; }
    QAction* readAction() const { return readAction_; }
    QAction* compareAction() const { return compareAction_; }
    QAction* programChangesAction() const { return programChangesAction_; }
    QAction* backupsAction() const { return backupsAction_; }
    QAction* stationAction() const { return stationAction_; }
    QAction* imeiAction() const { return readImeiAction_; }
    QAction* portAction() const { return portAction_; }
    QAction* aboutAction() const { return aboutAction_; }
    ControllerActions* controllerActions() const { return actions_; }
    LivePanel* livePanel() const { return live_.get(); }
    TraceSwitch* traceSwitch() const { return traceSwitch_; }
    // True once the window closed for a new language: the program is to start itself again.
    bool RestartRequested() const { return restartRequested_; }

  signals:
    // After every selection change, once CurrentPage holds the new page (picture pages too).
    void pageSelected(int pageType);

  public slots:
    // "Установить стандартную конфигурацию": defaults into the images, the page reloaded.
    void FileNew();
    void FileOpen();
    // What Open does once the file is chosen (also for a file on the command line, a recent file
    // and a backup), without asking about unsaved edits: read it, or say why not. True when it
    // was read. A file of the backups folder opens as a copy: no current file, so Save asks
    // for a new name.
    bool OpenFile(const QString& path);
    // A file handed over by a later start: Open's question about unsaved edits, then OpenFile,
    // once no dialog or controller operation is under way.
    void OpenHandedFile(const QString& path);
    void FileSave();
    void About();
    void CheckSystem();  // "Проверка системы…": the port's system check
    void Backups();      // "Резервные копии…": open one of the automatic backups
    void Help();         // "Справка" (F1): the user guide
    // Timer2: starts the live-panel poller once the message loop runs.
    void StartPoller();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    QToolBar* CreateToolBar(QWidget* parent);
    void CreateStatusBar();
    QWidget* CreateCentre(const PageFactory& factory);
    void OpenPort();
    // The file panel and the title from the document; the unsaved mark looked at again.
    void ShowDocument();
    void UpdateTitle();

    // First, so the last of the members to go: the pages and the poller use its images.
    std::unique_ptr<ConfigurationDocument> document_;
    ComPort port_;
    bool closed_ = false;
    bool restartRequested_ = false;
    bool titlePending_ = false;  // a look at the unsaved edits is queued

    PageTree* tree_ = nullptr;
    PageArea* pages_ = nullptr;
    StatusPanels statusPanels_{};
    ControllerActions* actions_ = nullptr;  // the controller operations and the port dialog
    RecentFiles* recent_ = nullptr;
    SheetActions* sheet_ = nullptr;       // "Печать…", "Экспорт в PDF…"
    TraceSwitch* traceSwitch_ = nullptr;  // a child: outlives the poller and the workers

    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* programAction_ = nullptr;
    QAction* readAction_ = nullptr;
    QAction* compareAction_ = nullptr;
    QAction* portAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* systemCheckAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* readImeiAction_ = nullptr;
    QAction* programChangesAction_ = nullptr;
    QAction* backupsAction_ = nullptr;
    QAction* stationAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    // Last, so it goes first: the poller ends while the port and the pages still exist.
    std::unique_ptr<LivePanel> live_;
};

}  // namespace kvx
