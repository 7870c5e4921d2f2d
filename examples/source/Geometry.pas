unit Geometry;

{ Points and rectangles in floating point, as the shapes measure them. }

interface

type
  TPointF = record
    X, Y: Double;
  end;

  TRectF = record
    Left, Top, Right, Bottom: Double;
  end;

function PointF(X, Y: Double): TPointF;
function RectF(Left, Top, Right, Bottom: Double): TRectF;
function NormalizeRectF(const R: TRectF): TRectF;
function PtInRectF(const R: TRectF; const P: TPointF): Boolean;
function Distance(const A, B: TPointF): Double;
procedure OffsetRectF(var R: TRectF; DX, DY: Double);
procedure SwapPoints(var A, B: TPointF);

implementation

function PointF(X, Y: Double): TPointF;
begin
  Result.X := X;
  Result.Y := Y;
end;

function RectF(Left, Top, Right, Bottom: Double): TRectF;
begin
  Result.Left := Left;
  Result.Top := Top;
  Result.Right := Right;
  Result.Bottom := Bottom;
end;

function NormalizeRectF(const R: TRectF): TRectF;
begin
  Result := R;
  if Result.Left > Result.Right then
  begin
    Result.Left := R.Right;
    Result.Right := R.Left;
  end;
  if Result.Top > Result.Bottom then
  begin
    Result.Top := R.Bottom;
    Result.Bottom := R.Top;
  end;
end;

function PtInRectF(const R: TRectF; const P: TPointF): Boolean;
begin
  Result := (P.X >= R.Left) and (P.X <= R.Right) and (P.Y >= R.Top) and (P.Y <= R.Bottom);
end;

function Distance(const A, B: TPointF): Double;
begin
  Result := Sqrt(Sqr(A.X - B.X) + Sqr(A.Y - B.Y));
end;

procedure OffsetRectF(var R: TRectF; DX, DY: Double);
begin
  R.Left := R.Left + DX;
  R.Right := R.Right + DX;
  R.Top := R.Top + DY;
  R.Bottom := R.Bottom + DY;
end;

procedure SwapPoints(var A, B: TPointF);
var
  T: TPointF;
begin
  T := A;
  A := B;
  B := T;
end;

end.
