#pragma once
// The editor's window as the benchmarks drive it: the real TSHPEditor on a scripted platform,
// shown on the offscreen platform with a frame view of a known visible size, so that paints run
// as they do on screen and cover a known area.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/EditorFormUnit.h"
#include "bench/BenchSprites.h"
#include "shp/Canvas.h"
#include "tests/app/support/ScriptedPlatform.h"

class TBenchWindow {
 public:
  // The frame view's visible area in the paint cases.
  static constexpr int kViewWidth = 1600;
  static constexpr int kViewHeight = 1000;

  TBenchWindow();
  ~TBenchWindow();
  TBenchWindow(const TBenchWindow&) = delete;
  TBenchWindow& operator=(const TBenchWindow&) = delete;

  TSHPEditor& Editor() { return *editor_; }
  TSHPEditor* operator->() { return editor_.get(); }

  // LoadSHP, as File > Open runs it after the dialog.
  void Load(const std::string& path);
  // Opens a file of this one frame, as File > Open does, and shows it at zoom 1. The file is saved
  // with the editor's own writer in the window's folder.
  void ShowFrame(T_SHP_Canvas frame);
  // Steps the zoom with its buttons' handlers until it is `zoom`.
  void SetZoom(int zoom);

  // The part of the frame view that is on screen, in the view's own coordinates.
  QRect VisibleArea() const;
  // Sizes the window so that the frame view shows kViewWidth x kViewHeight of the current frame
  // (when the frame is that large); returns the visible area it got.
  QRect FitVisibleArea();

  // Runs pending events, paints included. Returns how many times the frame view painted.
  int ProcessEvents();
  // Paints of the frame view since the window was made (each paint event counts once).
  int Paints() const { return paints_; }

  // Replaces what the frame view paints (the editor's imgEditPaint by default); an empty function
  // puts the editor's back.
  void SetViewPainter(std::function<void(QPainter&, const QRect&)> painter);

 private:
  TScriptedPlatform platform_;
  TBenchFolder folder_;
  std::unique_ptr<TSHPEditor> editor_;
  std::function<void(QPainter&, const QRect&)> painter_;
  int paints_ = 0;
};
