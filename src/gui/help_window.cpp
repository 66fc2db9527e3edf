#include "gui/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>

#include "gui/dialog_placement.h"
#include "gui/help_topics.h"
#include "gui/texts.h"

namespace trelvik::gui {
namespace {

QPointer<HelpWindow>& TheHelpWindow() {
  static QPointer<HelpWindow> window;
  return window;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(texts::Q(texts::kHelpTitle));
  setAttribute(Qt::WA_DeleteOnClose);
  topics_ = new QListWidget;
  topics_->setObjectName(QStringLiteral("HelpTopics"));
  text_ = new QTextBrowser;
  text_->setObjectName(QStringLiteral("HelpText"));
  text_->setOpenLinks(false);
  for (const HelpTopic& topic : HelpTopics()) {
    auto* entry = new QListWidgetItem(texts::Q(topic.title), topics_);
    entry->setData(Qt::UserRole, topic.context);
  }
  connect(topics_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(HelpTopics().size())) {
      text_->setHtml(texts::Q(HelpTopics()[static_cast<std::size_t>(row)].html));
    }
  });
  auto* splitter = new QSplitter;
  splitter->addWidget(topics_);
  splitter->addWidget(text_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({150, 450});
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);
  resize(640, 480);
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* closing = new QShortcut(keys, this);
    connect(closing, &QShortcut::activated, this, &QWidget::close);
  }
}

void HelpWindow::showTopic(int context) {
  int row = 0;
  for (std::size_t i = 0; i < HelpTopics().size(); ++i) {
    if (HelpTopics()[i].context == context) row = static_cast<int>(i);
  }
  topics_->setCurrentRow(row);
}

int HelpWindow::currentContext() const {
  QListWidgetItem* current = topics_->currentItem();
  return current ? current->data(Qt::UserRole).toInt() : 0;
}

namespace {

// The program's main window: the owner of the help window while no modal
// dialog is up, so that it lives as long as the program's window.
QWidget* MainWindowOf(QWidget* widget) {
  QWidget* owner = widget ? widget->window() : nullptr;
  while (owner && owner->parentWidget()) owner = owner->parentWidget()->window();
  return owner;
}

// Gives the help window to `owner`, keeping where it stands and whether it
// is shown.
void Reparent(HelpWindow* window, QWidget* owner) {
  if (window->parentWidget() == owner) return;
  const QRect geometry = window->geometry();
  const bool shown = window->isVisible();
  window->setParent(owner, Qt::Window);
  window->setGeometry(geometry);
  if (shown) window->show();
}

}  // namespace

void ShowHelp(QWidget* parent, int context) {
  QPointer<HelpWindow>& window = TheHelpWindow();
  QWidget* mainWindow = MainWindowOf(parent);
  // A modal dialog (About, the result dialog, a message box) blocks every
  // window but its own: while it is up, the help window belongs to it, so
  // that it can be used; when the dialog ends it goes back to the main
  // window.
  QWidget* modal = QApplication::activeModalWidget();
  QWidget* owner = modal ? modal : mainWindow;
  if (!window) {
    window = new HelpWindow(owner);
    PlaceOverOwner(window, mainWindow ? mainWindow : owner);
  } else {
    Reparent(window, owner);
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    QObject::connect(dialog, &QDialog::finished, window,
                     [help = QPointer<HelpWindow>(window), mainWindow] {
                       if (help) Reparent(help, mainWindow);
                     });
  }
  window->showTopic(context);
  window->show();
  window->raise();
  window->activateWindow();
}

void InstallHelpKey(QWidget* window, int context) {
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, window,
                   [window, context] { ShowHelp(window, context); });
}

HelpWindow* OpenHelpWindow() { return TheHelpWindow().data(); }

}  // namespace trelvik::gui
