#pragma once

#include <QMainWindow>

// The main window: toolbar, recipe tree, page view and the splitter between them.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;
};
