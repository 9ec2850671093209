#include "nettools/networktoolswindow.h"

#include "core/messages.h"
#include "nettools/networktools.h"
#include "nettools/wrappingbutton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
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
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

namespace {

// Positions and sizes of this window are laid out in twips, 15 to a device-independent pixel.
constexpr int Px(int twips) {
    return (twips + 7) / 15;
}

QRect TwipRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

QFont CaptionFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QFont LabelFont() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

// Shrinks the font of a label until its text fits before the control beside it: the layout was
// drawn for narrower fonts than most systems have.
void FitText(QLabel* label, int width) {
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(label->text()) > width && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
    label->resize(std::min(label->width(), width), label->height());
}

// Any picture of the right size serves as the window's illustration: a small network of hosts with
// an echo on its way, drawn here instead of shipping an image file.
QPixmap Illustration(const QSize& size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(18, 52, 96));
    sky.setColorAt(1, QColor(64, 132, 196));
    painter.fillRect(picture.rect(), sky);
    const QList<QPointF> hosts = {{0.12, 0.75}, {0.32, 0.35}, {0.52, 0.62}, {0.72, 0.28}, {0.88, 0.7}};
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
    for (const QPointF& host : hosts)
        painter.drawEllipse(at(host), 9, 9);
    return picture;
}

} // namespace

NetworkToolsWindow::NetworkToolsWindow(Messages& messages, QWidget* parent)
    : NetworkToolsWindow(messages, Resolver::System(), parent) {}

NetworkToolsWindow::NetworkToolsWindow(Messages& messages, Resolver& resolver, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_messages(messages), m_resolver(resolver) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Internet Tools:"));
    BuildControls();
    connect(pingButton, &QPushButton::clicked, this, &NetworkToolsWindow::onPingClicked);
    connect(traceButton, &QPushButton::clicked, this, &NetworkToolsWindow::onTraceClicked);
    connect(convertButton, &QPushButton::clicked, this, &NetworkToolsWindow::onConvertClicked);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
}

NetworkToolsWindow::~NetworkToolsWindow() = default;

void NetworkToolsWindow::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    menu = menuBar->addMenu(QStringLiteral("&Menu"));
    closeAction = menu->addAction(QStringLiteral("&Close"));
    outer->setMenuBar(menuBar);
    auto* client = new QWidget(this);
    client->setFixedSize(Px(9120), Px(4800));
    outer->addWidget(client);

    auto frame = [client](const QString& caption, const QRect& place) {
        auto* box = new QGroupBox(caption, client);
        box->setFont(CaptionFont());
        box->setGeometry(place);
        return box;
    };
    auto label = [](const QString& text, QWidget* in, const QPoint& place, int width = -1) {
        auto* l = new QLabel(text, in);
        l->setFont(LabelFont());
        l->move(place);
        if (width < 0)
            l->adjustSize();
        else
            l->resize(width, Px(255));
        return l;
    };
    auto edit = [](const QString& text, QWidget* in, const QRect& place) {
        auto* e = new QLineEdit(text, in);
        e->setFont(LabelFont());
        e->setGeometry(place);
        return e;
    };
    auto button = [](const QString& text, QWidget* in, const QRect& place) {
        auto* b = new WrappingButton(text, in);
        b->setFont(LabelFont());
        b->setGeometry(place);
        return b;
    };

    pingBox = frame(QStringLiteral("Ping"), TwipRect(120, 120, 3855, 975));
    pingLabel = label(QStringLiteral("Host to ping:"), pingBox, QPoint(Px(120), Px(240)), Px(1335));
    pingHostField = edit(QStringLiteral("x.x.x.x"), pingBox, TwipRect(1080, 210, 1695, 285));
    pingButton = button(QStringLiteral("&Ping now"), pingBox, TwipRect(2880, 240, 855, 615));
    pingAnswerField = edit(QStringLiteral("Answer time"), pingBox, TwipRect(120, 600, 2655, 285));
    pingAnswerField->setReadOnly(true); // answers stay readable and can be copied

    convertBox = frame(QStringLiteral("Convert Ip adress into host name"), TwipRect(120, 1200, 3855, 1095));
    convertLabel = label(QStringLiteral("Ip adress:"), convertBox, QPoint(Px(120), Px(360)));
    convertAddressField = edit(QStringLiteral("x.x.x.x"), convertBox, TwipRect(960, 330, 1815, 285));
    convertButton = button(QStringLiteral("&Convert now"), convertBox, TwipRect(2880, 360, 855, 615));
    convertAnswerField = edit(QStringLiteral("domain name"), convertBox, TwipRect(120, 720, 2655, 285));
    convertAnswerField->setReadOnly(true);

    traceBox = frame(QStringLiteral("Trace Route"), TwipRect(4080, 120, 4935, 4575));
    traceLabel = label(QStringLiteral("Target:"), traceBox, QPoint(Px(120), Px(360)));
    traceTargetField = edit(QString(), traceBox, TwipRect(720, 330, 4095, 285));
    traceButton = button(QStringLiteral("&Tracert"), traceBox, TwipRect(120, 720, 4695, 375));
    traceList = new QListWidget(traceBox);
    traceList->setGeometry(TwipRect(120, 1200, 4695, 3195));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setStyleHint(QFont::SansSerif);
    listFont.setPointSizeF(6.75);
    listFont.setBold(true);
    traceList->setFont(listFont);

    FitText(pingLabel, pingHostField->x() - pingLabel->x() - 2);
    FitText(traceLabel, traceTargetField->x() - traceLabel->x() - 2);
    FitText(convertLabel, convertAddressField->x() - convertLabel->x() - 2);

    illustration = new QLabel(client);
    illustration->setGeometry(TwipRect(120, 2400, 3840, 2295));
    illustration->setScaledContents(true);
    illustration->setPixmap(Illustration(illustration->size()));
    illustrationFrame = new QFrame(client);
    illustrationFrame->setGeometry(TwipRect(120, 2400, 3855, 2295));
    illustrationFrame->setFrameShape(QFrame::Box);
    illustrationFrame->setAttribute(Qt::WA_TransparentForMouseEvents);

    setFixedSize(sizeHint());
}

void NetworkToolsWindow::BeginBusy() {
    if (m_busy++ == 0)
        setCursor(Qt::WaitCursor);
}

void NetworkToolsWindow::EndBusy() {
    if (--m_busy == 0)
        unsetCursor();
}

void NetworkToolsWindow::onPingClicked() {
    BeginBusy();
    try {
        const QString answer = NetworkTools::PingTarget(
            NetworkTools::DottedAddressOf(pingHostField->text(), m_resolver), m_resolver);
        pingAnswerField->setText(QStringLiteral("Temps de Réponse: ") + answer);
        // The echo gives 0 for every failure it has no code for, so "0 ms" is not a real answer.
        if (answer == QLatin1String("0 ms"))
            pingAnswerField->setText(QStringLiteral("Erreur"));
    } catch (const std::exception&) {
        EndBusy();
        m_messages.Show(this, QStringLiteral("Impossible de joindre la machine distante"),
                        QStringLiteral("erreur"), Messages::Icon::Critical);
        return;
    }
    EndBusy();
}

void NetworkToolsWindow::onTraceClicked() {
    BeginBusy();
    const quint64 number = ++m_traceNumber;
    ++m_tracesRunning;
    traceList->clear();
    QFont font = traceList->font();
    font.setFamily(QStringLiteral("Courier New"));
    // Keep the columns lined up where that font is missing.
    font.setStyleHint(QFont::TypeWriter);
    traceList->setFont(font);
    auto stillWanted = [this, number] { return number == m_traceNumber && !m_closing; };
    try {
        NetworkTools::TraceRoute(
            traceTargetField->text(), MostHops,
            [this, &stillWanted](const QString& line) {
                if (!stillWanted())
                    return false;
                traceList->addItem(line);
                traceList->setCurrentRow(traceList->count() - 1);
                // Repaint and stay responsive between probes; a close or a new trace lands here.
                QCoreApplication::processEvents();
                return stillWanted();
            },
            m_resolver);
    } catch (const std::exception&) {
        // A trace that cannot go on keeps the lines it has written.
    }
    --m_tracesRunning;
    EndBusy();
    if (m_tracesRunning == 0 && m_deleteWhenIdle)
        deleteLater();
}

void NetworkToolsWindow::onConvertClicked() {
    BeginBusy();
    const QString name = NetworkTools::HostNameOf(convertAddressField->text(), m_resolver);
    convertAnswerField->setText(name.isEmpty() ? QStringLiteral("Injoinable...") : name);
    EndBusy();
}

void NetworkToolsWindow::closeEvent(QCloseEvent* event) {
    if (m_tracesRunning > 0) {
        // A trace is still on the call stack: deleting now would pull the window from under it.
        // It stops after its current hop and the window goes then.
        m_closing = true;
        if (testAttribute(Qt::WA_DeleteOnClose)) {
            setAttribute(Qt::WA_DeleteOnClose, false);
            m_deleteWhenIdle = true;
        }
    }
    QWidget::closeEvent(event);
}

void NetworkToolsWindow::showEvent(QShowEvent* event) {
    if (m_deleteWhenIdle) {
        // Shown again before the stopped trace returned: stay.
        m_deleteWhenIdle = false;
        setAttribute(Qt::WA_DeleteOnClose);
    }
    m_closing = false;
    if (!m_centred) {
        m_centred = true;
        if (QScreen* where = screen())
            move(where->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}
