// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programmer's one window: the page tree, the page area, the tool bar and the status bar.
// It owns the four images and the serial port for its whole life and moves the page on screen
// into the images and back as the user moves through the tree.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "link/com_port.h"
#include "model/images.h"
#include "model/page_type.h"

class QAction;
class QStackedWidget;
class QToolBar;

namespace kvx {

class ControllerActions;
class LivePanel;
class PageTree;
class PageWidget;
class RecentFiles;
class StatusBarPanel;
class TraceSwitch;
class WindowPrompts;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Makes the one widget of a page kind; nullptr leaves that kind without controls.
    using PageFactory = std::function<PageWidget*(PageKind, QWidget*)>;

    static constexpr int kClientWidth = 572;
    static constexpr int kClientHeight = 704;
    static constexpr int kStatusPanelCount = 4;

    // Runs the start-up sequence: program settings, "default.cnt" (or the defaults), the port;
    // then selects the root page. Files are read from the current working directory.
    // factory: the page widgets; empty means the program's own.
    explicit MainWindow(PageFactory factory = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString Title();

    // --- What the controller operations and the live panel use. ---
    Images& images() { return images_; }
    ComPort& port() { return port_; }
    // Page type of the page on screen; -1 before the first selection.
    int CurrentPage() const { return currentPage_; }
    // Controls of a page -> images, and back. Page types without fields do nothing.
    void StorePage(int pageType);
    void LoadPage(int pageType);
    // 0 file name, 1 port or "NC", 2 firmware version, 3 the poller's state line.
    void SetStatusPanel(int index, const QString& text);
    QString StatusPanel(int index) const;
    // Panel 1 from the port: its name while open, else "NC".
    void ShowPortState();

    // Sizes and places the window for a screen whose free area is `available`: its own fixed
    // size where that fits, else the page area scrolls and the window fits the screen.
    // An empty rectangle (no screen known) keeps the window's own size.
    void FitToScreen(const QRect& available);

    // --- Unsaved edits. ---
    // True when the images, with the page on screen as its controls now stand, differ from what
    // was last opened, saved or set to defaults (byte 138, which the jobs clear, aside), and
    // whatever they hold while they are in no file yet: after a read, or after a start that
    // brought back the unsaved edits of the last close.
    bool HasUnsavedEdits();
    // The images as they stand are what the user has: nothing to save.
    void MarkSaved();
    // Before unsaved edits are replaced: "Сохранить изменения в файле?". Да saves (false when the
    // save did not happen), Нет goes on, Отмена stops. True when the command may go on. An open
    // cell editor is committed first: its text is an edit too.
    bool ConfirmDiscard();
    // After a read from the controller: the images are what was read, unsaved until saved, and
    // the file name becomes one of the controller's own (IMEI and date) in the previous file's
    // folder.
    void ConfigurationRead(const std::string& imeiLine);

    // --- For tests and the screenshot walk. ---
    PageTree* pageTree() const { return tree_; }
    void SelectPage(int pageType);
    // The widget that shows a page type: a page widget, a picture page or nullptr.
    QWidget* PageWidgetOf(int pageType) const;
    QWidget* VisiblePage() const;
    void SetPrompts(std::unique_ptr<WindowPrompts> prompts);
    WindowPrompts& prompts() const { return *prompts_; }
    RecentFiles* recentFiles() const { return recent_; }

    QAction* fileNewAction() const { return fileNew1_; }
    QAction* fileOpenAction() const { return fileOpen1_; }
    QAction* fileSaveAction() const { return fileSave1_; }
    QAction* programAction() const { return programm_; }
    QAction* readAction() const { return readConf_; }
    QAction* compareAction() const { return compareConf_; }
    QAction* programChangesAction() const { return programChanges_; }
    QAction* backupsAction() const { return backups_; }
    QAction* imeiAction() const { return readImei_; }
    QAction* portAction() const { return comPortConfig_; }
    QAction* aboutAction() const { return abaut_; }
    ControllerActions* controllerActions() const { return actions_; }
    LivePanel* livePanel() const { return live_.get(); }
    TraceSwitch* traceSwitch() const { return traceSwitch_; }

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
    // Controller operations: their handlers come with the transfer jobs.
    void Programm();        // F5: store the page, program the controller
    void ReadConf();        // F6: read the controller into the images
    void CompareConf();     // F7: compare the images with the controller
    void ReadImei();        // F10: show the controller's IMEI
    void ProgramChanges();  // Shift+F5: program only what differs from the controller
    void Backups();         // "Резервные копии…": open one of the automatic backups
    void ComPortConfig();   // pick the serial port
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
    // True when "default.cnt" was read (not replaced by the defaults).
    bool StartUp();
    void RestoreClosedFile();
    void OnSelectionChanged(int pageType);
    void ShowPage(int pageType);
    PageWidget* EditorOf(int pageType) const;
    void UpdateTitle();

    Images images_ = FreshImages();
    ComPort port_;
    int currentPage_ = -1;
    bool closed_ = false;
    QString lastOpenName_;          // what the open dialog offers next time
    bool copy_ = false;             // an opened backup: no current file, Save asks for one
    bool inNoFile_ = false;         // read, or brought back unsaved: "*" until saved
    Images saved_ = FreshImages();  // what was last opened, saved, read or set to defaults
    bool titlePending_ = false;     // a look at the unsaved edits is queued
    bool screenTouched_ = false;    // a control of the page on screen changed since its load

    PageTree* tree_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* blankPage_ = nullptr;  // shown for a kind without a widget
    std::map<PageKind, PageWidget*> editors_;
    std::map<int, QWidget*> pictures_;  // page type -> picture page
    StatusBarPanel* statusPanels_[kStatusPanelCount] = {};
    std::unique_ptr<WindowPrompts> prompts_;
    ControllerActions* actions_ = nullptr;  // the controller operations and the port dialog
    RecentFiles* recent_ = nullptr;
    TraceSwitch* traceSwitch_ = nullptr;  // a child: outlives the poller and the workers

    QAction* fileNew1_ = nullptr;
    QAction* fileOpen1_ = nullptr;
    QAction* fileSave1_ = nullptr;
    QAction* programm_ = nullptr;
    QAction* readConf_ = nullptr;
    QAction* compareConf_ = nullptr;
    QAction* comPortConfig_ = nullptr;
    QAction* abaut_ = nullptr;
    QAction* readImei_ = nullptr;
    QAction* programChanges_ = nullptr;
    QAction* backups_ = nullptr;
    QAction* close_ = nullptr;
    // Last, so it goes first: the poller ends while the port and the pages still exist.
    std::unique_ptr<LivePanel> live_;
};

}  // namespace kvx
