#include "palette/NearestTarget.h"

#include <algorithm>
#include <limits>

namespace {

// Cells along L, a and b. Finer cells mean shorter lists but more of them to make.
constexpr int kCells = 32;

struct TAxis {
  double Lowest, Size;
};
constexpr TAxis kAxes[3] = {
    {kDin99Lowest.L, (double{kDin99Highest.L} - kDin99Lowest.L) / kCells},
    {kDin99Lowest.A, (double{kDin99Highest.A} - kDin99Lowest.A) / kCells},
    {kDin99Lowest.B, (double{kDin99Highest.B} - kDin99Lowest.B) / kCells},
};

// The cell of a coordinate along one axis, or -1 outside the box.
int CellOf(float value, const TAxis& axis) {
  const double offset = (value - axis.Lowest) / axis.Size;
  if (!(offset >= 0) || offset > kCells) return -1;  // NaN falls out here too
  return std::min(static_cast<int>(offset), kCells - 1);
}

// Squared distance from a coordinate to the nearest and to the furthest point of [low, high].
void AxisDistances(double value, double low, double high, double& nearest, double& furthest) {
  const double below = low - value;
  const double above = value - high;
  const double inside = std::max({below, above, 0.0});
  nearest += inside * inside;
  const double far = std::max(value - low, high - value);
  furthest += far * far;
}

}  // namespace

TNearestTarget::TNearestTarget(std::vector<TPaletteIndex> targets,
                               const std::array<TColor, kPaletteSize>& colours)
    : targets_(std::move(targets)), cells_(std::size_t{kCells} * kCells * kCells) {
  for (int i = 0; i < kPaletteSize; ++i)
    paletteLabs_[static_cast<std::size_t>(i)] = Din99Of(colours[static_cast<std::size_t>(i)]);
  for (const TPaletteIndex index : targets_) targetLabs_.push_back(paletteLabs_[index]);
}

TPaletteIndex TNearestTarget::NearestBySearchingAll(const TDin99& point) const {
  std::size_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < targetLabs_.size(); ++i) {
    const float distance = SquaredDistance(point, targetLabs_[i]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return targets_[best];
}

TPaletteIndex TNearestTarget::Nearest(const TDin99& point) {
  const int l = CellOf(point.L, kAxes[0]);
  const int a = CellOf(point.A, kAxes[1]);
  const int b = CellOf(point.B, kAxes[2]);
  if (l < 0 || a < 0 || b < 0) return NearestBySearchingAll(point);
  const TCell& cell = CellFor(l, a, b);
  const uint8_t* position = candidates_.data() + cell.First;
  const uint8_t* const end = position + cell.Count;
  std::size_t best = *position;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (; position != end; ++position) {
    const float distance = SquaredDistance(point, targetLabs_[*position]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = *position;
    }
  }
  return targets_[best];
}

const TNearestTarget::TCell& TNearestTarget::CellFor(int l, int a, int b) {
  TCell& cell = cells_[(static_cast<std::size_t>(l) * kCells + a) * kCells + b];
  if (cell.Known) return cell;
  const int at[3] = {l, a, b};
  double low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = kAxes[axis].Lowest + at[axis] * kAxes[axis].Size;
    high[axis] = low[axis] + kAxes[axis].Size;
  }
  // Whatever point of the cell is searched for, its nearest target is no further from it than the
  // target whose furthest corner is nearest; a target whose nearest point of the cell is further
  // than that can never be the answer. The margin keeps the float search's rounding on the safe
  // side: a target too many costs a comparison, a target too few a wrong answer.
  std::vector<double> nearest(targetLabs_.size(), 0.0);
  double bound = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < targetLabs_.size(); ++i) {
    const double coordinates[3] = {targetLabs_[i].L, targetLabs_[i].A, targetLabs_[i].B};
    double furthest = 0;
    for (int axis = 0; axis < 3; ++axis)
      AxisDistances(coordinates[axis], low[axis], high[axis], nearest[i], furthest);
    bound = std::min(bound, furthest);
  }
  bound = bound * (1 + 1e-4) + 1e-9;
  cell.First = static_cast<uint32_t>(candidates_.size());
  for (std::size_t i = 0; i < targetLabs_.size(); ++i)
    if (nearest[i] <= bound) candidates_.push_back(static_cast<uint8_t>(i));
  cell.Count = static_cast<uint16_t>(candidates_.size() - cell.First);
  cell.Known = true;
  return cell;
}
