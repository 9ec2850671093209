#pragma once

#include <QWidget>

class AppContext;
class PageView;
class QLabel;

// "Support Varlo Navigator": a thank-you text and the maker's banner, shown on every 31st counted
// address. The banner page is loaded once, when the window is made.
class pub : public QWidget {
    Q_OBJECT
public:
    explicit pub(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    PageView* pubbrw = nullptr; // the banner view
    QLabel* Label2 = nullptr;

private:
    AppContext& m_context;
};
