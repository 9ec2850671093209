#pragma once

#include <QWidget>

class AppContext;

// The main browser window.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(AppContext& context, QWidget* parent = nullptr);
    ~Navigator() override;

private:
    AppContext& m_context;
};
