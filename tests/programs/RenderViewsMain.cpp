// Renders the shell's windows offscreen into PNG files, so a person can look at them:
//   QT_QPA_PLATFORM=offscreen render-views OUTDIR
// Each entry of `views` below makes one window; add new windows there.

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>
#include <functional>
#include <memory>

#include "App/AppState.h"
#include "App/DefaultsKeys.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Simulated/Desktop.h"
#include "Platform/Update/Appcast.h"
#include "Views/AppMarkdownTheme.h"
#include "Views/DocsTabView.h"
#include "Views/WhatsNewSheetView.h"
#include "Wexo-Helpers.h"
#include "support/DarkPalette.h"
#include "support/UserFolders.h"
#include "support/views/WindowStates.h"

namespace {

// Uses in turn each kind of block the theme styles, namely headings of all six levels, inline
// styles, nested and task lists, a quote, a code block with an over-long line, an aligned table, a
// thematic break and raw HTML, so one picture shows the whole theme.
const char* markdownSample = R"(# Heading 1
## Heading 2
### Heading 3
#### Heading 4
##### Heading 5
###### Heading 6

A paragraph with *emphasis*, **strong text**, ~~strikethrough~~, `inline code` and a
[link](https://wexo.dev/trevalk). Autolinks work too: https://wexo.dev/trevalk/actions.
It wraps over several lines, so the line spacing of the theme shows between them.

- A bulleted item
- Another item with a longer text that has to wrap onto a second line in a narrow view
  - A nested item
1. First step
2. Second step

- [x] A finished task
- [ ] An open task

> A blockquote, set in italics and indented on both sides, the way the theme asks.

```
set x to first application process
return success() -- a comment that makes this line far too long to fit the view's width
```

| Key | Code | Section |
| :-- | --: | :-: |
| Return | 36 | Editing |
| Tab | 48 | Editing |
| Up Arrow | 126 | Navigation |

---

<div>Raw HTML shows its text without its <b>tags</b>.</div>

Text after the thematic break.
)";

struct View {
    QString file;
    std::function<std::unique_ptr<QWidget>()> make;
};

// Lays out a Markdown view with a 16-pixel margin on every side: the view gets the width minus 32
// and the height it needs at that width, and the page is sized around it, so at width 520 the view
// is 488 wide.
std::unique_ptr<QWidget> markdownPage(const QString& markdown, int width) {
    auto page = std::make_unique<QWidget>();
    // Filling the background makes the grabbed image show the palette's window colour behind the
    // text.
    page->setAutoFillBackground(true);
    auto* view = appMarkdownView(markdown, page.get());
    view->move(16, 16);
    view->resize(width - 32, view->heightForWidth(width - 32));
    page->resize(width, view->height() + 32);
    return page;
}

// A newer release with its notes, offered to the running "0.9 (45)".
Platform::AppcastItem newerRelease() {
    Platform::AppcastItem item;
    item.version = "46";
    item.shortVersionString = "1.0";
    item.infoUrl = QUrl("https://wexo.dev/trevalk/download");
    item.itemDescription =
        "<h2>What's new</h2><ul><li>Menus are found faster.</li>"
        "<li>Typing keeps up with long texts.</li></ul><p>Thanks for your feedback!</p>";
    return item;
}

}  // namespace

int main(int argc, char** argv) {
    // Keep the user's own defaults out of it: the What's New check writes to them.
    TestSupport::isolateUserFolders();
    // Falls back to the offscreen platform when none is given, and keeps any platform already set
    // in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::Simulated::Desktop::install(Platform::Simulated::Desktop::empty());
    // Drawing with Fusion gives the same look whatever style the host would pick.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QString usage =
        "usage: render-views OUTDIR\n"
        "Draws the shell's windows offscreen, in light and dark schemes, into PNG files in "
        "OUTDIR (made if missing).\n";
    // Only a single argument is read; with none or several it stays empty and the checks below
    // print the usage.
    const QString argument = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argument == "--help" || argument == "-h") {
        QTextStream(stdout) << usage;
        return 0;
    }
    // An option it does not know is no folder to write into.
    if (argc != 2 || argument.startsWith('-')) {
        QTextStream(stderr) << usage;
        // Wrong usage exits with 2, while a folder that cannot be made or a picture that cannot be
        // written exits with 1.
        return 2;
    }
    const QDir out(argument);
    // mkpath also makes missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        QTextStream(stderr) << "cannot create " << out.path() << "\n";
        return 1;
    }

    // The home tab shows this many action runs.
    Platform::Defaults::standard().set(Wexo::Keys::actionsCallCount, qint64(2));
    // Made after the action count is set, and shared by the What's New entries and the main window
    // entries, both of which capture it by reference.
    AppState state;
    const std::vector<View> views{
        {"whats-new.png", [&] { return std::make_unique<WhatsNewSheetView>(state); }},
        {"whats-new-end.png",
         [&] {
             // The end of the notes, scrolled down as a reader would.
             auto sheet = std::make_unique<WhatsNewSheetView>(state);
             sheet->show();
             QApplication::processEvents();
             // The sheet is shown and laid out first, so the scroll bar's maximum covers the full
             // notes when it is set.
             sheet->notesScroll()->verticalScrollBar()->setValue(
                 sheet->notesScroll()->verticalScrollBar()->maximum());
             return sheet;
         }},
        {"markdown-sample.png", [] { return markdownPage(markdownSample, 520); }},
        {"markdown-sample-narrow.png", [] { return markdownPage(markdownSample, 300); }},
        {"docs-tab.png",
         [] {
             auto docs = std::make_unique<DocsTabView>(actionsLibraryLinks());
             docs->resize(450, 460);
             return docs;
         }},
        {"main-home-setup.png",
         [&] { return TestSupport::mainWindow(state, RootViewTab::home, false); }},
        {"main-home.png", [&] { return TestSupport::mainWindow(state, RootViewTab::home, true); }},
        {"main-settings.png",
         [&] { return TestSupport::mainWindow(state, RootViewTab::settings, true); }},
        {"main-docs.png",
         [&] { return TestSupport::mainWindow(state, RootViewTab::docsLinks, true); }},
        {"main-about.png",
         [&] { return TestSupport::mainWindow(state, RootViewTab::about, true); }},
        {"onboarding-step-1.png", [] { return TestSupport::onboardingStep(1, false); }},
        {"onboarding-step-2.png", [] { return TestSupport::onboardingStep(2, false); }},
        {"onboarding-step-2-granted.png", [] { return TestSupport::onboardingStep(2, true); }},
        {"onboarding-step-3.png", [] { return TestSupport::onboardingStep(3, true); }},
        {"update-found.png", [] { return TestSupport::updateDialog("0.9 (45)", newerRelease()); }},
        {"update-up-to-date.png",
         [] { return TestSupport::updateDialog("0.9 (45)", std::nullopt); }},
    };

    int failures = 0;
    for (const bool dark : {false, true}) {
        // Each pass sets the palette before making its windows, so every window is built in the
        // scheme it is drawn in.
        QApplication::setPalette(dark ? TestSupport::darkPalette()
                                      : QApplication::style()->standardPalette());
        for (const View& view : views) {
            std::unique_ptr<QWidget> widget = view.make();
            widget->show();
            QApplication::processEvents();
            // Dark pictures get the same name with -dark before .png, so main-home.png becomes
            // main-home-dark.png.
            const QString name = dark ? QString(view.file).replace(".png", "-dark.png") : view.file;
            // A picture that fails to save is counted and reported, and the rest are still drawn.
            if (!widget->grab().save(out.filePath(name))) {
                QTextStream(stderr) << "could not write " << out.filePath(name) << "\n";
                ++failures;
            }
        }
    }
    // Any failed save makes the exit code 1.
    return failures == 0 ? 0 : 1;
}
