#!/usr/bin/env Rscript
# Rows of R's survival package answers for
# halvenic-science/tests/survival_crosscheck_test.cpp.
#
# Random survival samples with tied times and censoring (fixed seed), each
# answered by R for every survival capability:
#   Kaplan-Meier estimate and log(-log) limits  survfit(conf.type = "log-log")
#   median survival                              from the survfit curve: the
#       first event time whose estimate is at most 1/2 (R's own printed
#       median averages two times when the curve sits exactly at 1/2; the
#       model does not, so the median is read off the curve here)
#   Nelson-Aalen cumulative hazard               survfit's cumhaz (ctype 1)
#   restricted mean survival time                summary(survfit, rmean = tau)
#   log-rank chi-square and p-value              survdiff
#   Cox log hazard ratio and standard error      coxph(ties = "efron")
#   exponential hazard and hazard ratio          survreg(dist = "exponential")
# Prints one C++ row per answer: {key, request inputs as JSON, {{output,
# value}, ...}}, every value with 17 significant digits.
#
# Run: Rscript tools/gen/survival_r_table.R
suppressMessages(library(survival))
set.seed(20261214)

num <- function(v) format(v, digits = 17)
inp <- function(v) format(v, digits = 15)
jlist <- function(v) paste0("[", paste(v, collapse = ", "), "]")
row <- function(key, inputs, values) {
  outs <- paste0("{\"", names(values), "\", ", sapply(values, num), "}", collapse = ", ")
  cat(sprintf("    {\"%s\",\n     R\"(%s)\",\n     {%s}},\n", key, inputs, outs))
}

one_sample <- function(t, e, t_at, tau, level) {
  fit <- survfit(Surv(t, e) ~ 1, conf.type = "log-log", conf.int = level)
  s <- summary(fit, times = t_at, extend = TRUE)
  ev <- fit$n.event > 0
  below <- fit$time[ev & fit$surv <= 0.5 + 1e-12]
  med <- if (length(below)) below[1] else NA
  base <- sprintf("\"times\":%s,\"events\":%s", jlist(t), jlist(e))
  km <- list(S_t = s$surv)
  if (!is.na(med)) km$median <- med
  row("hvnc_km_survival_median", sprintf("{%s,\"t\":%s}", base, inp(t_at)), km)
  row("hvnc_km_confidence_interval", sprintf("{%s,\"t\":%s,\"level\":%s}", base, inp(t_at), inp(level)),
      list(S_t = s$surv, lower = s$lower, upper = s$upper))
  row("hvnc_nelson_aalen_hazard", sprintf("{%s,\"t\":%s}", base, inp(t_at)), list(H_t = s$cumhaz))
  rm <- summary(fit, rmean = tau)$table[["rmean"]]
  row("hvnc_restricted_mean_survival_time", sprintf("{%s,\"tau\":%s}", base, inp(tau)), list(RMST = rm))
  sr <- survreg(Surv(t, e) ~ 1, dist = "exponential", control = survreg.control(rel.tolerance = 1e-14))
  h <- exp(-coef(sr)[[1]])
  row("hvnc_exponential_survival_fit", sprintf("{%s}", base), list(hazard = h, mean = 1 / h, median = log(2) / h))
}

two_groups <- function(t, e, g, level) {
  g1 <- g == 1
  inputs <- sprintf("\"times1\":%s,\"events1\":%s,\"times2\":%s,\"events2\":%s",
                    jlist(t[g1]), jlist(e[g1]), jlist(t[!g1]), jlist(e[!g1]))
  lr <- survdiff(Surv(t, e) ~ g)
  row("hvnc_logrank_test", sprintf("{%s}", inputs),
      list(chi_square = lr$chisq, p_value = pchisq(lr$chisq, 1, lower.tail = FALSE)))
  # Group 1 against the reference group 2: the model's log hazard is minus
  # the log-time coefficient.
  sr <- survreg(Surv(t, e) ~ g1, dist = "exponential", control = survreg.control(rel.tolerance = 1e-14))
  b <- -coef(sr)[[2]]
  se <- sqrt(vcov(sr)[2, 2])
  z <- qnorm(0.5 + level / 2)
  row("hvnc_exponential_hazard_ratio", sprintf("{%s,\"level\":%s}", inputs, inp(level)),
      list(HR = exp(b), lower = exp(b - z * se), upper = exp(b + z * se)))
}

cox <- function(t, e, x, level) {
  fit <- coxph(Surv(t, e) ~ x, ties = "efron",
               control = coxph.control(eps = 1e-14, iter.max = 200, toler.chol = 1e-15))
  b <- coef(fit)[[1]]
  se <- sqrt(vcov(fit)[1, 1])
  z <- qnorm(0.5 + level / 2)
  row("hvnc_cox_hazard_ratio",
      sprintf("{\"times\":%s,\"events\":%s,\"x\":%s,\"level\":%s}", jlist(t), jlist(e), jlist(x), inp(level)),
      list(beta = b, HR = exp(b), se = se, HR_lower = exp(b - z * se), HR_upper = exp(b + z * se)))
}

# Sizes up to the inputs' limit of 200 subjects; integer times from a short
# range give many ties, and a third or so of the subjects are censored.
sizes <- c(12, 25, 40, 80, 150, 200)
for (k in seq_along(sizes)) {
  n <- sizes[k]
  level <- if (k %% 2 == 1) 0.95 else 0.9
  repeat {
    g <- rbinom(n, 1, 0.5)
    x <- if (k %% 2 == 1) g else round(rnorm(n), 1)
    t <- sample(1:(6 + 3 * k), n, replace = TRUE) + ifelse(g == 1, sample(0:4, n, replace = TRUE), 0)
    e <- rbinom(n, 1, 0.7)
    ok <- sum(e[g == 1]) >= 1 && sum(e[g == 0]) >= 1 && sum(e) >= 2
    if (ok) break
  }
  cat(sprintf("    // Sample %d: %d subjects, %d events, %d distinct times.\n", k, n, sum(e), length(unique(t))))
  et <- sort(unique(t[e == 1]))
  t_at <- et[ceiling(length(et) / 2)]  # an event time: its own row counts
  tau <- max(t) - 1.5
  one_sample(t, e, t_at, tau, level)
  two_groups(t, e, g, level)
  cox(t, e, x, level)
}

# Where the curve sits exactly at 1/2 R's printed median is the midpoint of
# that event time and the next; the model takes the event time itself.
fit <- survfit(Surv(c(1, 2, 3, 4), c(1, 1, 1, 1)) ~ 1)
cat(sprintf("    // times [1, 2, 3, 4], all events: R prints the median %s, the model gives 2.0.\n",
            num(summary(fit)$table[["median"]])))
