#include <QApplication>
#include <QMainWindow>

#include "model/extended.h"

int main(int argc, char* argv[]) {
  lumaq::InitFloatingPoint();
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Selkarn population growth ()");
  window.resize(632, 384);
  window.show();
  return app.exec();
}
