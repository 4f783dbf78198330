#pragma once
// The programmer's one window: the page tree, the page area, the tool bar and the status bar.
// It owns the four images and the serial port for its whole life and moves the page on screen
// into the images and back as the user moves through the tree.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "link/com_port.h"
#include "model/images.h"
#include "model/page_type.h"

class QAction;
class QLabel;
class QStackedWidget;
class QToolBar;

namespace kvx {

class ControllerActions;
class LivePanel;
class PageTree;
class PageWidget;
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

    // --- For tests and the screenshot walk. ---
    PageTree* pageTree() const { return tree_; }
    void SelectPage(int pageType);
    // The widget that shows a page type: a page widget, a picture page or nullptr.
    QWidget* PageWidgetOf(int pageType) const;
    QWidget* VisiblePage() const;
    void SetPrompts(std::unique_ptr<WindowPrompts> prompts);

    QAction* fileNewAction() const { return fileNew1_; }
    QAction* fileOpenAction() const { return fileOpen1_; }
    QAction* fileSaveAction() const { return fileSave1_; }
    QAction* programAction() const { return programm_; }
    QAction* readAction() const { return readConf_; }
    QAction* compareAction() const { return compareConf_; }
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
    void FileSave();
    void About();
    // Controller operations: their handlers come with the transfer jobs.
    void Programm();       // F5: store the page, program the controller
    void ReadConf();       // F6: read the controller into the images
    void CompareConf();    // F7: compare the images with the controller
    void ReadImei();       // F10: show the controller's IMEI
    void ComPortConfig();  // pick the serial port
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
    void StartUp();
    void OnSelectionChanged(int pageType);
    void ShowPage(int pageType);
    PageWidget* EditorOf(int pageType) const;

    Images images_ = FreshImages();
    ComPort port_;
    int currentPage_ = -1;
    bool closed_ = false;
    QString lastOpenName_;  // what the open dialog offers next time

    PageTree* tree_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* blankPage_ = nullptr;  // shown for a kind without a widget
    std::map<PageKind, PageWidget*> editors_;
    std::map<int, QWidget*> pictures_;  // page type -> picture page
    QLabel* statusPanels_[kStatusPanelCount] = {};
    std::unique_ptr<WindowPrompts> prompts_;
    ControllerActions* actions_ = nullptr;  // the controller operations and the port dialog
    TraceSwitch* traceSwitch_ = nullptr;    // a child: outlives the poller and the workers

    QAction* fileNew1_ = nullptr;
    QAction* fileOpen1_ = nullptr;
    QAction* fileSave1_ = nullptr;
    QAction* programm_ = nullptr;
    QAction* readConf_ = nullptr;
    QAction* compareConf_ = nullptr;
    QAction* comPortConfig_ = nullptr;
    QAction* abaut_ = nullptr;
    QAction* readImei_ = nullptr;
    QAction* close_ = nullptr;
    // Last, so it goes first: the poller ends while the port and the pages still exist.
    std::unique_ptr<LivePanel> live_;
};

}  // namespace kvx
