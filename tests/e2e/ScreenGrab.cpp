// Grabs the X screen named by DISPLAY into an image file: e2e-screen-grab OUT [X Y W H]
// With a rectangle only that part of the screen is kept. The format follows OUT's extension
// (.png for people to look at, .ppm for the session script, which reads pixels without any
// image library).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: e2e-screen-grab OUT [X Y W H]\n");
    return 1;
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    std::fprintf(stderr, "e2e-screen-grab: no screen\n");
    return 2;
  }
  QPixmap shot = argc == 6 ? screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]),
                                                std::atoi(argv[4]), std::atoi(argv[5]))
                           : screen->grabWindow(0);
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "e2e-screen-grab: cannot write %s\n", argv[1]);
    return 2;
  }
  return 0;
}
