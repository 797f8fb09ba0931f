// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/leslie_analysis.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>

namespace lumaq {

namespace {

constexpr int kLast = kAgeClasses - 1;  // class 15

double PerMilleChance(std::int32_t per_mille) {
  return std::clamp(static_cast<double>(per_mille), 0.0, 1000.0) / 1000.0;
}

// The real eigenvector of the block's eigenvalue with the greatest real part, which for a
// nonnegative irreducible matrix is its Perron root: real, positive and simple.
double PerronVector(const Eigen::MatrixXd& block, Eigen::VectorXd& vector) {
  const Eigen::EigenSolver<Eigen::MatrixXd> solver(block);
  const Eigen::VectorXcd values = solver.eigenvalues();
  Eigen::Index best = 0;
  for (Eigen::Index i = 1; i < values.size(); ++i)
    if (values[i].real() > values[best].real()) best = i;
  vector = solver.eigenvectors().col(best).real();
  return values[best].real();
}

}  // namespace

LifeRates LifeRatesOf(const ModelState& m) {
  LifeRates rates;
  for (int a = 0; a < kLast; ++a) {
    rates.survival[a] = 1.0 - PerMilleChance(m.DeathRisk[a]);
    rates.birth[a] = PerMilleChance(m.BirthChance[a + 1]);
  }
  return rates;  // class 15 dies whatever the table says
}

LifeRates WithAddedMortality(LifeRates rates, double added) {
  for (int a = 0; a < kLast; ++a) rates.survival[a] *= 1.0 - added;
  return rates;
}

ProjectionMatrix ProjectionMatrixOf(const LifeRates& rates) {
  ProjectionMatrix matrix{};
  for (int a = 0; a < kLast; ++a) {
    matrix[0][a] += rates.survival[a] * rates.birth[a];
    matrix[a + 1][a] += rates.survival[a];
  }
  return matrix;
}

LeslieAnalysis AnalyzeLifeRates(const LifeRates& rates) {
  LeslieAnalysis result;
  result.matrix = ProjectionMatrixOf(rates);
  ClassValues fertility{};  // calves next year per female of the class this year
  ClassValues surviving{};  // chance of a newborn to reach the class
  surviving[0] = 1;
  for (int a = 0; a < kLast; ++a) {
    fertility[a] = rates.survival[a] * rates.birth[a];
    surviving[a + 1] = surviving[a] * rates.survival[a];
  }
  int last_mother = -1;  // the oldest class that newborns reach and that gives birth
  for (int a = 0; a < kAgeClasses; ++a) {
    result.R0 += surviving[a] * fertility[a];
    if (surviving[a] * fertility[a] > 0) last_mother = a;
  }
  if (last_mother < 0) return result;  // no newborn ever gives birth: lambda 0

  // Classes 0..last_mother form the one irreducible block that holds the dominant eigenvalue;
  // the classes beyond it only contribute eigenvalues 0 (their matrix is nilpotent), which,
  // as a defective multiple eigenvalue, an eigen-solver would smear into spurious small ones.
  const int size = last_mother + 1;
  Eigen::MatrixXd block(size, size);
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) block(i, j) = result.matrix[i][j];
  Eigen::VectorXd right;
  Eigen::VectorXd left;
  const double lambda = PerronVector(block, right);
  PerronVector(block.transpose(), left);
  result.lambda = lambda;
  result.r = std::log(lambda);

  ClassAnalysis c;
  ClassValues& w = c.stable_age_distribution;
  ClassValues& v = c.reproductive_values;
  for (int a = 0; a < size; ++a) {
    w[a] = right[a] / right[0];
    v[a] = left[a] / left[0];
  }
  // Beyond the block: w follows the survivors, v the calves still to come (right and left
  // eigenvector equations of the whole matrix).
  for (int a = last_mother; a < kLast; ++a) w[a + 1] = rates.survival[a] * w[a] / lambda;
  for (int a = kLast; a > last_mother; --a)
    v[a] = (fertility[a] + (a < kLast ? rates.survival[a] * v[a + 1] : 0.0)) / lambda;
  double total = 0;
  double product = 0;  // <v, w>
  for (int a = 0; a < kAgeClasses; ++a) {
    total += w[a];
    product += v[a] * w[a];
  }
  for (double& share : w) share /= total;
  product /= total;

  double generation_time = 0;
  double discount = 1;
  for (int a = 0; a < kLast; ++a) {
    discount /= lambda;
    generation_time += (a + 1) * discount * surviving[a] * fertility[a];
    // lambda depends on survival[a] through the matrix entries (a + 1, a) and (0, a).
    const double survival_sensitivity = (v[a + 1] + rates.birth[a] * v[0]) * w[a] / product;
    const double birth_sensitivity = rates.survival[a] * v[0] * w[a] / product;
    c.survival_sensitivity[a] = survival_sensitivity;
    c.birth_sensitivity[a] = birth_sensitivity;
    c.survival_elasticity[a] = rates.survival[a] * survival_sensitivity / lambda;
    c.birth_elasticity[a] = rates.birth[a] * birth_sensitivity / lambda;
  }
  result.generation_time = generation_time;
  result.classes = c;
  // Every nonzero entry of the matrix holds exactly one survival factor, so the extra risk
  // scales the whole matrix: lambda(m) = (1 - m) lambda, and lambda(m) = 1 at m = 1 - 1 / lambda.
  if (lambda > 1) result.stopping_added_mortality = 1.0 - 1.0 / lambda;
  return result;
}

}  // namespace lumaq
