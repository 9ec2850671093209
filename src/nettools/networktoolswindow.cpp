#include "nettools/networktoolswindow.h"

#include "core/logging.h"
#include "core/messages.h"
#include "nettools/networktools.h"
#include "nettools/wrappingbutton.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPromise>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace {

// Positions and sizes of this window are laid out in twips, 15 to a device-independent pixel.
constexpr int px(int twips) {
    // Adding 7 before the integer division rounds a non-negative length to the nearest pixel: 22
    // twips give 29 / 15 = 1, 23 give 30 / 15 = 2.
    return (twips + 7) / 15;
}

// Width and height are rounded on their own, not taken from rounded edges, so equal twip sizes
// give equal pixel sizes wherever the control stands.
QRect twipRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// The style hint asks for a sans-serif substitute on systems that lack the named family.
QFont captionFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QFont labelFont() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

// Shrinks the font of a label until its text fits before the control beside it: the layout was
// drawn for narrower fonts than most systems have.
void fitText(QLabel* label, int width) {
    QFont font = label->font();
    // From 8.25 points this takes at most nine steps of 0.25 and ends at 6, even if the text is
    // still too wide. The lower bound also keeps a width of zero or less from looping forever.
    while (QFontMetrics(font).horizontalAdvance(label->text()) > width && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
    // The label is only ever narrowed here; one that already fits keeps its width.
    label->resize(std::min(label->width(), width), label->height());
}

// Any picture of the right size serves as the window's illustration: a small network of hosts with
// an echo on its way, drawn here instead of shipping an image file.
QPixmap drawIllustration(const QSize& size) {
    // A new pixmap has undefined contents, so the gradient below has to cover all of it before
    // anything else is drawn.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(18, 52, 96));
    sky.setColorAt(1, QColor(64, 132, 196));
    painter.fillRect(picture.rect(), sky);
    const QList<QPointF> hosts = {{0.12, 0.75}, {0.32, 0.35}, {0.52, 0.62}, {0.72, 0.28}, {0.88, 0.7}};
    // Hosts are placed as fractions of the picture, so the drawing follows any size: {0.12, 0.75}
    // in 256 by 153 pixels lands at (30.72, 114.75).
    auto at = [&size](const QPointF& p) { return QPointF(p.x() * size.width(), p.y() * size.height()); };
    painter.setPen(QPen(QColor(200, 230, 255), 2));
    for (int i = 0; i + 1 < hosts.size(); ++i)
        painter.drawLine(at(hosts.at(i)), at(hosts.at(i + 1)));
    painter.setPen(QPen(QColor(255, 210, 90), 2, Qt::DashLine));
    QPainterPath echo(at(hosts.first()));
    echo.cubicTo(at({0.3, 0.05}), at({0.7, 0.05}), at(hosts.last()));
    painter.drawPath(echo);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(40, 90, 150));
    // Drawn last, so that the filled circles cover the ends of the links and of the echo's curve.
    for (const QPointF& host : hosts)
        painter.drawEllipse(at(host), 9, 9);
    return picture;
}

} // namespace

NetworkToolsWindow::NetworkToolsWindow(Messages& messages, QWidget* parent)
    : NetworkToolsWindow(messages, Resolver::system(), nullptr, parent) {}

NetworkToolsWindow::NetworkToolsWindow(Messages& messages, Resolver& resolver, QThreadPool* workers,
                                       QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_messages(messages), m_resolver(resolver), m_workers(workers ? *workers : sharedWorkers()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Internet Tools:"));
    buildControls();
    // The watchers are children: a closed window takes them along, and answers still on their way
    // reach no one.
    m_ping = new QFutureWatcher<PingOutcome>(this);
    m_convert = new QFutureWatcher<QString>(this);
    m_trace = new QFutureWatcher<QString>(this);
    connect(m_ping, &QFutureWatcherBase::finished, this, &NetworkToolsWindow::onPingAnswer);
    connect(m_convert, &QFutureWatcherBase::finished, this, [this] {
        const QString name = m_convert->future().resultCount() > 0 ? m_convert->result() : QString();
        convertAnswerField->setText(name.isEmpty() ? tr("Injoinable...") : name);
        setRunning(Convert, false);
    });
    connect(m_trace, &QFutureWatcherBase::resultsReadyAt, this, &NetworkToolsWindow::onTraceLines);
    // A restarted trace's watcher drops the old one's events: finished is the last trace's.
    connect(m_trace, &QFutureWatcherBase::finished, this, [this] { setRunning(Trace, false); });
    connect(pingButton, &QPushButton::clicked, this, &NetworkToolsWindow::onPingClicked);
    connect(traceButton, &QPushButton::clicked, this, &NetworkToolsWindow::onTraceClicked);
    connect(convertButton, &QPushButton::clicked, this, &NetworkToolsWindow::onConvertClicked);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
}

// Nothing is waited for here: the work still running uses its own copies and the resolver, which
// therefore has to outlive it.
NetworkToolsWindow::~NetworkToolsWindow() {
    // The trace stops after its current probe; a ping or lookup ends by its own limit.
    m_trace->cancel();
}

QThreadPool& NetworkToolsWindow::sharedWorkers() {
    // Deliberately never deleted, so never waited for at exit (the global pool would be).
    static QThreadPool* const workers = [] {
        auto* pool = new QThreadPool;
        // Lookups and echoes spend their time waiting, so at least four threads are allowed even
        // where fewer cores exist: two cores give 4, eight give 8.
        pool->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return pool;
    }();
    return *workers;
}

void NetworkToolsWindow::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    menu = menuBar->addMenu(tr("&Menu"));
    closeAction = menu->addAction(tr("&Close"));
    outer->setMenuBar(menuBar);
    auto* client = new QWidget(this);
    client->setFixedSize(px(9120), px(4800));
    outer->addWidget(client);

    auto frame = [client](const QString& caption, const QRect& place) {
        auto* box = new QGroupBox(caption, client);
        box->setFont(captionFont());
        box->setGeometry(place);
        return box;
    };
    auto label = [](const QString& text, QWidget* in, const QPoint& place, int width = -1) {
        auto* l = new QLabel(text, in);
        l->setFont(labelFont());
        l->move(place);
        if (width < 0)
            l->adjustSize();
        else
            l->resize(width, px(255));
        return l;
    };
    auto edit = [](const QString& text, QWidget* in, const QRect& place) {
        auto* e = new QLineEdit(text, in);
        e->setFont(labelFont());
        e->setGeometry(place);
        return e;
    };
    auto button = [](const QString& text, QWidget* in, const QRect& place) {
        auto* b = new WrappingButton(text, in);
        b->setFont(labelFont());
        b->setGeometry(place);
        return b;
    };

    pingBox = frame(tr("Ping"), twipRect(120, 120, 3855, 975));
    pingLabel = label(tr("Host to ping:"), pingBox, QPoint(px(120), px(240)), px(1335));
    pingHostField = edit(QStringLiteral("x.x.x.x"), pingBox, twipRect(1080, 210, 1695, 285));
    pingButton = button(tr("&Ping now"), pingBox, twipRect(2880, 240, 855, 615));
    pingAnswerField = edit(tr("Answer time"), pingBox, twipRect(120, 600, 2655, 285));
    pingAnswerField->setReadOnly(true); // answers stay readable and can be copied

    convertBox = frame(tr("Convert Ip adress into host name"), twipRect(120, 1200, 3855, 1095));
    convertLabel = label(tr("Ip adress:"), convertBox, QPoint(px(120), px(360)));
    convertAddressField = edit(QStringLiteral("x.x.x.x"), convertBox, twipRect(960, 330, 1815, 285));
    convertButton = button(tr("&Convert now"), convertBox, twipRect(2880, 360, 855, 615));
    convertAnswerField = edit(tr("domain name"), convertBox, twipRect(120, 720, 2655, 285));
    convertAnswerField->setReadOnly(true);

    traceBox = frame(tr("Trace Route"), twipRect(4080, 120, 4935, 4575));
    traceLabel = label(tr("Target:"), traceBox, QPoint(px(120), px(360)));
    traceTargetField = edit(QString(), traceBox, twipRect(720, 330, 4095, 285));
    traceButton = button(tr("&Tracert"), traceBox, twipRect(120, 720, 4695, 375));
    traceList = new QListWidget(traceBox);
    traceList->setGeometry(twipRect(120, 1200, 4695, 3195));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setStyleHint(QFont::SansSerif);
    listFont.setPointSizeF(6.75);
    listFont.setBold(true);
    traceList->setFont(listFont);

    fitText(pingLabel, pingHostField->x() - pingLabel->x() - 2);
    fitText(traceLabel, traceTargetField->x() - traceLabel->x() - 2);
    fitText(convertLabel, convertAddressField->x() - convertLabel->x() - 2);

    illustration = new QLabel(client);
    illustration->setGeometry(twipRect(120, 2400, 3840, 2295));
    illustration->setScaledContents(true);
    illustration->setPixmap(drawIllustration(illustration->size()));
    illustrationFrame = new QFrame(client);
    illustrationFrame->setGeometry(twipRect(120, 2400, 3855, 2295));
    illustrationFrame->setFrameShape(QFrame::Box);
    illustrationFrame->setAttribute(Qt::WA_TransparentForMouseEvents);

    setFixedSize(sizeHint());
}

bool NetworkToolsWindow::isBusy() const {
    return m_running != 0;
}

// Only a change between idle and busy touches the cursor or emits idle. Starting a ping gives 1
// and the hourglass, a trace beside it gives 5, the ping's end gives 4, and the trace's end gives
// 0, which restores the cursor and emits idle. Starting an action that already runs leaves its bit
// set, so a single end clears it.
void NetworkToolsWindow::setRunning(Action action, bool running) {
    const bool wasBusy = isBusy();
    m_running = running ? (m_running | action) : (m_running & ~unsigned(action));
    if (isBusy() == wasBusy)
        return;
    if (isBusy()) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
        emit idle();
    }
}

void NetworkToolsWindow::onPingClicked() {
    // A new ping replaces the answer of one still running.
    const QString host = pingHostField->text();
    // The worker gets this pointer rather than the window, which may be gone before the ping ends.
    Resolver* resolver = &m_resolver;
    qCInfo(logNetTools) << "ping" << host;
    setRunning(Ping, true);
    m_ping->setFuture(QtConcurrent::run(&m_workers, [host, resolver] {
        PingOutcome outcome;
        try {
            // The host is turned into a dotted address first, so pingTarget receives an address
            // text instead of the typed name.
            outcome.answer =
                NetworkTools::pingTarget(NetworkTools::dottedAddressOf(host, *resolver), *resolver);
        } catch (const std::exception& e) {
            // The failure travels back as a value, because the message box belongs to the window's
            // thread and is shown by onPingAnswer.
            qCInfo(logNetTools) << "ping of" << host << "failed:" << e.what();
            outcome.unreachable = true;
        }
        return outcome;
    }));
}

void NetworkToolsWindow::onPingAnswer() {
    setRunning(Ping, false);
    if (m_ping->future().resultCount() == 0)
        return;
    const PingOutcome outcome = m_ping->result();
    if (outcome.unreachable) {
        m_messages.showMessage(this, tr("Impossible de joindre la machine distante"),
                               QStringLiteral("erreur"), Messages::Icon::Critical);
        return;
    }
    // The echo gives 0 for every failure it has no code for, so "0 ms" is not a real answer.
    pingAnswerField->setText(
        outcome.answer == QLatin1String("0 ms") ? tr("Erreur") : tr("Temps de Réponse: ") + outcome.answer);
}

// The old trace is cancelled before the list is cleared, and its watcher is given the new future
// in the same call, so no event can add an old line in between. The replaced trace's end is not
// reported either, so the Trace bit stays set until the new one finishes.
void NetworkToolsWindow::onTraceClicked() {
    // A running trace stops after its current probe; its later lines never show.
    m_trace->cancel();
    traceList->clear();
    QFont font = traceList->font();
    font.setFamily(QStringLiteral("Courier New"));
    // Keep the columns lined up where that font is missing.
    font.setStyleHint(QFont::TypeWriter);
    traceList->setFont(font);
    qCInfo(logNetTools) << "trace route to" << traceTargetField->text();
    setRunning(Trace, true);
    m_trace->setFuture(QtConcurrent::run(
        &m_workers,
        [](QPromise<QString>& promise, const QString& target, Resolver* resolver) {
            try {
                NetworkTools::traceRoute(
                    target, mostHops,
                    [&promise](const QString& line) {
                        // Cancelling only sets a flag, so it is checked before a line is stored
                        // and again after it; false makes traceRoute stop before the next probe.
                        if (promise.isCanceled())
                            return false;
                        promise.addResult(line);
                        return !promise.isCanceled();
                    },
                    *resolver);
            } catch (const std::exception& e) {
                // A trace that cannot go on keeps the lines it has written.
                qCInfo(logNetTools) << "trace route to" << target << "stopped:" << e.what();
            }
        },
        traceTargetField->text(), &m_resolver));
}

void NetworkToolsWindow::onTraceLines(int begin, int end) {
    // One signal can announce several lines, from begin up to but not including end.
    for (int i = begin; i < end; ++i)
        traceList->addItem(m_trace->resultAt(i));
    // Making the newest line current keeps it in view as the list grows.
    traceList->setCurrentRow(traceList->count() - 1);
}

// The worker has no catch of its own: an exception ends the future without a result, which the
// finished handler turns into the failure text.
void NetworkToolsWindow::onConvertClicked() {
    const QString typed = convertAddressField->text();
    Resolver* resolver = &m_resolver;
    qCInfo(logNetTools) << "name or address of" << typed;
    setRunning(Convert, true);
    m_convert->setFuture(QtConcurrent::run(
        &m_workers, [typed, resolver] { return NetworkTools::hostNameOf(typed, *resolver); }));
}

void NetworkToolsWindow::showEvent(QShowEvent* event) {
    // Centres on the first showing only, so a window that is hidden and shown again stays where
    // the user moved it. In an available area of 1920 by 1040 at the origin, a 608 by 340 window
    // goes to (959 - 303, 519 - 169) = (656, 350).
    if (!m_centred) {
        m_centred = true;
        if (QScreen* where = screen())
            move(where->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}
