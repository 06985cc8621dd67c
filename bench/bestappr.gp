\\ The batch's --max-denominator 1000 in gp, for make bench to time beside the program:
\\ the file named by the variable "numbers" (set on the command line), one decimal a line,
\\ each read exactly as the rational it is, then bestappr(x, 1000), printed as
\\ numerator/denominator, one a line.
\\
\\   echo 'numbers="numbers.txt"; read("bench/bestappr.gp")' | gp -q -f -s 400000000
\\
\\ A million lines of text are held at once: the stack is given on the command line, as
\\ a default() set here would start the stack afresh and end the run.
exact(s) = my(v = strsplit(s, ".")); if (#v == 1, eval(v[1]), eval(concat(v[1], v[2])) / 10^#v[2])
{
  my(lines = readstr(numbers));
  for (k = 1, #lines,
    my(r = bestappr(exact(lines[k]), 1000));
    print(numerator(r), "/", denominator(r)));
}
